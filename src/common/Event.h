// Multicast event: listeners are (object, member function) pairs, so a Remove finds exactly what an Add put
// in. Listeners run in the order they were added. Adding during a raise takes effect from the next raise;
// removing during a raise skips the removed listener at once. Raising allocates nothing.
#pragma once

#include <cstddef>
#include <vector>

namespace Ostrelle::Common {

template <class... Args>
class Event {
public:
    using Thunk = void (*)(void* target, Args... args);

    // Adds obj->*Method as a listener. The caller keeps obj alive until it removes the listener.
    template <auto Method, class T>
    void Add(T* obj) {
        AddRaw(obj, &Call<T, Method>);
    }
    template <auto Method, class T>
    void Remove(T* obj) {
        RemoveRaw(obj, &Call<T, Method>);
    }
    // Room for n listeners, so adding that many later allocates nothing.
    void Reserve(std::size_t n) { listeners_.reserve(n); }
    // Adds a free function; target is handed back to it on every raise.
    void AddRaw(void* target, Thunk thunk) { listeners_.push_back({target, thunk}); }
    void RemoveRaw(void* target, Thunk thunk) {
        for (auto& l : listeners_) {
            if (l.target == target && l.thunk == thunk) {
                l.thunk = nullptr;
                if (raising_ == 0)
                    Compact();
                else
                    dirty_ = true;
                return;
            }
        }
    }

    template <auto Method, class T>
    bool Contains(T* obj) const {
        for (const auto& l : listeners_)
            if (l.target == obj && l.thunk == &Call<T, Method>) return true;
        return false;
    }

    bool Empty() const {
        for (const auto& l : listeners_)
            if (l.thunk) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += l.thunk ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& l : listeners_) l.thunk = nullptr;
        if (raising_ == 0)
            Compact();
        else
            dirty_ = true;
    }

    // Calls every listener, in order. Does nothing when there are none.
    void Raise(Args... args) {
        if (Empty()) return;
        ++raising_;
        const std::size_t n = listeners_.size();  // listeners added meanwhile wait for the next raise
        for (std::size_t i = 0; i < n; ++i) {
            const Listener l = listeners_[i];
            if (l.thunk) l.thunk(l.target, args...);
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

private:
    struct Listener {
        void* target;
        Thunk thunk;
    };

    template <class T, auto Method>
    static void Call(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.thunk == nullptr; });
        dirty_ = false;
    }

    std::vector<Listener> listeners_;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace Ostrelle::Common
