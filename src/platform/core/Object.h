#pragma once
// Every scene object and component is an Object with a generation-checked slot, so that
// ObjectRef<T> can tell a live target from a destroyed one without keeping a raw pointer.
#include <cstdint>
#include <functional>

namespace hl {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object behind an id, or null once it is destroyed.
    static Object* Resolve(ObjectId id);
    // How many objects are alive right now (engine-wide); the soak test watches it.
    static size_t LiveCount();

  private:
    ObjectId id_;
};

class ObjectRefBase {
  public:
    ObjectRefBase() = default;
    explicit ObjectRefBase(const Object* o) : id_(o ? o->Id() : ObjectId{}) {}
    Object* GetObject() const { return Object::Resolve(id_); }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

  protected:
    ObjectId id_;
};

// A handle to a GameObject or a Component that reads as null after its target is destroyed.
template <class T>
class ObjectRef : public ObjectRefBase {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* p) : ObjectRefBase(p) {}
    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    ObjectRef& operator=(T* p) {
        id_ = p ? p->Id() : ObjectId{};
        return *this;
    }
};

}  // namespace hl
