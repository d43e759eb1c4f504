// A display that drops its clients during the handshake. It takes the first free display
// number from 1000 on (its abstract Unix socket, which Xlib tries first), prints the number,
// and for each client passes the connection set-up on to the real server of $DISPLAY, then
// hands the client the real server's reply on a connection already shut for reading and kept
// open: the client has nothing more to read, and its next request meets a broken pipe,
// deterministically. Runs until killed.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

sockaddr_un AbstractAddress(int number, socklen_t& length)
{
	sockaddr_un a = {};
	a.sun_family = AF_UNIX;
	int n = snprintf(a.sun_path + 1, sizeof(a.sun_path) - 1, "/tmp/.X11-unix/X%d", number);
	length = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + n);
	return a;
}

bool ReadAll(int fd, char* data, size_t size)
{
	while(size > 0) {
		ssize_t n = read(fd, data, size);
		if(n <= 0)
			return false;
		data += n;
		size -= n;
	}
	return true;
}

bool WriteAll(int fd, const char* data, size_t size)
{
	while(size > 0) {
		ssize_t n = write(fd, data, size);
		if(n <= 0)
			return false;
		data += n;
		size -= n;
	}
	return true;
}

size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

unsigned Card16(const char* p, bool msb)
{
	unsigned char a = p[0], b = p[1];
	return msb ? a << 8 | b : b << 8 | a;
}

// The client's set-up request, passed on; the server's whole reply, read back.
bool Handshake(int client, int server, std::string& reply)
{
	char head[12];
	if(!ReadAll(client, head, sizeof(head)))
		return false;
	bool msb = head[0] == 'B';
	std::string request(head, sizeof(head));
	request.resize(12 + Padded(Card16(head + 6, msb)) + Padded(Card16(head + 8, msb)));
	if(!ReadAll(client, &request[12], request.size() - 12) || !WriteAll(server, request.data(), request.size()))
		return false;
	reply.assign(8, '\0');
	if(!ReadAll(server, &reply[0], 8))
		return false;
	reply.resize(8 + 4 * (size_t)Card16(&reply[6], msb));
	return ReadAll(server, &reply[8], reply.size() - 8);
}

int ConnectToRealServer()
{
	const char* display = getenv("DISPLAY");
	if(!display || display[0] != ':')
		return -1;
	sockaddr_un a = {};
	a.sun_family = AF_UNIX;
	snprintf(a.sun_path, sizeof(a.sun_path), "/tmp/.X11-unix/X%d", atoi(display + 1));
	int fd = socket(AF_UNIX, SOCK_STREAM, 0);
	if(connect(fd, (sockaddr*)&a, sizeof(a)) < 0) {
		close(fd);
		return -1;
	}
	return fd;
}

}

int main()
{
	int listener = socket(AF_UNIX, SOCK_STREAM, 0);
	int number = 1000;
	for(;; number++) {
		socklen_t length;
		sockaddr_un a = AbstractAddress(number, length);
		if(bind(listener, (sockaddr*)&a, length) == 0)
			break;
		if(number == 2000) {
			perror("dropping_server: bind");
			return 1;
		}
	}
	listen(listener, 8);
	printf("%d\n", number);
	fflush(stdout);
	for(;;) {
		int client = accept(listener, nullptr, nullptr);
		if(client < 0)
			continue;
		int server = ConnectToRealServer();
		std::string reply;
		if(server >= 0 && Handshake(client, server, reply)) {
			shutdown(client, SHUT_RD);
			WriteAll(client, reply.data(), reply.size());
		}
		if(server >= 0)
			close(server);
		// Not closed: an end of file would let the client see the loss on reading, not writing.
	}
}
