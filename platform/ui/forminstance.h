#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace brumeo {

// The global instance of a window that is made when it is first used.
//
// It reads as the pointer it stands for: `KultForm->show()`, `KultForm`
// passed where a `TKultForm *` (or a base of it) is taken, `if (KultForm)`.
// The start-up gives it a maker; the first use that needs the object (a
// member access or a conversion to a pointer) makes it, so no caller sees a
// null window. Testing it (`if (!KultForm)`, `== nullptr`) makes nothing: it
// is there when it has been made or can be. Made() tells whether it exists
// yet, for those who only update a window that is already there. Without a
// maker (a test that sets one of its own, or none) it is a plain pointer.
template <class T> class FormInstance {
public:
    using Maker = std::function<T *()>;

    FormInstance() = default;
    // A copy is the window itself as a plain pointer (made first if need be).
    FormInstance(const FormInstance &Other) : object_(Other.get()) {}
    FormInstance &operator=(const FormInstance &) = delete;

    FormInstance &operator=(T *Object)
    {
        object_ = Object;
        return *this;
    }

    // The window, made first when it is not there yet. While it is being
    // made, its own construction sees none (as with a plain global set after
    // `new`).
    T *get() const
    {
        if (!object_ && maker_ && !making_) {
            making_ = true;
            T *made = maker_();
            making_ = false;
            if (!object_)
                object_ = made;
        }
        return object_;
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); }

    // The window when it exists already, else null; makes nothing.
    T *Made() const { return object_; }
    // The address of the pointer held, as a plain global's address was:
    // writing through it sets the window (or clears it) as assigning does.
    T **operator&() { return &object_; }

    explicit operator bool() const { return object_ != nullptr || maker_ != nullptr; }
    friend bool operator==(const FormInstance &Instance, std::nullptr_t) { return !Instance; }

    void SetMaker(Maker Make) { maker_ = std::move(Make); }

private:
    mutable T *object_ = nullptr;
    mutable bool making_ = false;
    Maker maker_;
};

} // namespace brumeo
