#pragma once

#include "core/Diagnostics.h"

// Base of the engine's managers: each exists once, and GetInstance() reaches
// it from anywhere. The instance is the object of T constructed last; the
// template never creates one itself. Misuse is reported as a fatal error, and
// if the report returns the operation goes on regardless.
template <class T>
class Singleton {
public:
    static T* GetInstance()
    {
        if (!instance_)
            FatalError(
                "Attempt to access a singleton instance before it's been created.", __FILE__, __LINE__);
        // Converted on access rather than at construction, when the object
        // is not yet a T.
        return static_cast<T*>(instance_);
    }

    // Whether an instance exists, for callers that do without one; never reports.
    static bool Exists() { return instance_ != nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton()
    {
        if (instance_)
            FatalError("Attempt to create multiple instances of a singleton system.", __FILE__, __LINE__);
        instance_ = this;
    }

    // Clears the registration without checking that it is ours.
    virtual ~Singleton()
    {
        if (!instance_)
            FatalError(
                "Attempt to destroy singleton instance when it has not been created.", __FILE__, __LINE__);
        instance_ = nullptr;
    }

private:
    static inline Singleton* instance_ = nullptr;
};
