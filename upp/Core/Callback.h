#pragma once
// Reference-counted callbacks, as the widgets' event hooks hold them.

namespace Upp {

struct CallbackAction {
	int count = 1;

	virtual void Execute() = 0;
	virtual bool IsValid() const { return true; }
	virtual ~CallbackAction() {}
};

template <class OBJ, class METHOD>
struct CallbackMethodAction : public CallbackAction {
	OBJ*   object;
	METHOD method;

	CallbackMethodAction(OBJ* object, METHOD method) : object(object), method(method) {}
	void Execute() override { (object->*method)(); }
};

template <class F>
struct CallbackFunctionAction : public CallbackAction {
	F fn;

	explicit CallbackFunctionAction(F fn) : fn(std::move(fn)) {}
	void Execute() override { fn(); }
};

class Callback {
public:
	Callback() = default;
	explicit Callback(CallbackAction* newaction) : action(newaction) {}  // takes the action's first reference
	Callback(const Callback& c) : action(c.action) { Retain(); }
	~Callback() { Release(); }

	// The new action gains its reference before the old one loses it, so self-assignment is safe.
	Callback& operator=(const Callback& c)
	{
		CallbackAction* old = action;
		action = c.action;
		Retain();
		if(old && --old->count == 0)
			delete old;
		return *this;
	}

	void Execute() const           { if(action) action->Execute(); }
	void operator()() const        { Execute(); }
	explicit operator bool() const { return action && action->IsValid(); }
	void Clear()                   { Release(); action = nullptr; }

	const CallbackAction* GetAction() const { return action; }

private:
	CallbackAction* action = nullptr;

	void Retain()  { if(action) action->count++; }
	void Release() { if(action && --action->count == 0) delete action; }
};

template <class OBJ, class METHOD>
Callback callback(OBJ* object, void (METHOD::*method)())
{
	return Callback(new CallbackMethodAction<OBJ, void (METHOD::*)()>(object, method));
}

// A callback from any function object, for the framework's own wiring.
template <class F>
Callback CallbackFn(F fn)
{
	return Callback(new CallbackFunctionAction<F>(std::move(fn)));
}

}
