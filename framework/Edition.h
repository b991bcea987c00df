#pragma once

// Which of the two programs runs. The layers are built once for both; the
// program's entry sets the edition before anything else runs, and code that
// differs only by a name or a table asks it here.
namespace Edition {

enum class e_Program { Quillmate, Parcelmate };

void Set(e_Program program);
e_Program Current();
// The recipient's program, Parcelmate.
bool IsRecipient();

// Sets an edition for the life of a scope (tests of both editions' texts).
class Scoped
{
public:
    explicit Scoped(e_Program program) : m_Previous(Current()) { Set(program); }
    ~Scoped() { Set(m_Previous); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    e_Program m_Previous;
};

} // namespace Edition
