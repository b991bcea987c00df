#pragma once

#include <new>
#include <QMetaObject>

namespace layouthost {

namespace ScriptCalls {

// Raises an out-of-memory error in the script that runs now; nothing when
// none runs.
void RaiseOutOfMemory();

} // namespace ScriptCalls

// A host object whose calls from scripts that run out of memory end in an
// out-of-memory error in the script: an exception cannot pass through the
// script engine, and would end it with the documents the host holds.
template <class Object> class OutOfMemoryGuarded : public Object
{
public:
    using Object::Object;

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        try {
            return Object::qt_metacall(call, id, arguments);
        } catch (const std::bad_alloc&) {
            ScriptCalls::RaiseOutOfMemory();
            return -1;
        }
    }
};

} // namespace layouthost
