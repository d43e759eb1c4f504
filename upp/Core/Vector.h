/*
 * Thin wrappers over std::vector: Vector appends and indexes elements, and AMap keeps a key vector
 * and a value container in step, entry i of each belonging together. pick casts to an rvalue, so
 * assigning its result moves instead of copying.
 */
#pragma once
// Vector and the key-value maps. The maps append whatever the key (a key may repeat)
// and give positional access; nothing here looks a key up.

#include <vector>

namespace Upp {

template <class T>
T&& pick(T& x) { return static_cast<T&&>(x); }

template <class T>
class Vector {
public:
	// The reference returned lasts only until the next Add or Remove, as std::vector may
	// reallocate or shift its elements.
	T&       Add()                    { items.emplace_back(); return items.back(); }
	T&       Add(const T& x)          { items.push_back(x); return items.back(); }
	T&       Add(T&& x)               { items.push_back(std::move(x)); return items.back(); }
	int      GetCount() const         { return (int)items.size(); }
	bool     IsEmpty() const          { return items.empty(); }
	T&       operator[](int i)        { return items[i]; }
	const T& operator[](int i) const  { return items[i]; }
	T&       Top()                    { return items.back(); }
	void     Remove(int i)            { items.erase(items.begin() + i); }
	void     Clear()                  { items.clear(); }

	auto begin()       { return items.begin(); }
	auto end()         { return items.end(); }
	auto begin() const { return items.begin(); }
	auto end() const   { return items.end(); }

private:
	std::vector<T> items;
};

template <class K, class T, class V>
class AMap {
public:
	// Key and value are appended together, so GetKey(i) and operator[](i) always match; Add(k)
	// appends a default-constructed value.
	T&       Add(const K& k)             { key.Add(k); return value.Add(); }
	T&       Add(const K& k, const T& x) { key.Add(k); return value.Add(x); }
	int      GetCount() const            { return value.GetCount(); }
	bool     IsEmpty() const             { return value.IsEmpty(); }
	const K& GetKey(int i) const         { return key[i]; }
	T&       operator[](int i)           { return value[i]; }
	const T& operator[](int i) const     { return value[i]; }
	void     Clear()                     { key.Clear(); value.Clear(); }

private:
	Vector<K> key;
	V         value;
};

template <class K, class T>
class VectorMap : public AMap<K, T, Vector<T>> {};

}
