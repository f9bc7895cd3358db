/*
 * Wraps a plant change as an undo command: undo and redo hand the whole plant before or after to
 * the setter. Consecutive edits of the same field in the same visit merge, keeping the first
 * before and the latest after.
 */
#include "verification_window/plant_commands.h"

namespace {

constexpr int FIELD_EDIT_ID = 13384;

} // namespace

plant_edit::plant_edit(const QString& text, en13384::plant before, en13384::plant after, plant_setter set,
                       edit_key key)
    : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)), set_(std::move(set)),
      key_(std::move(key))
{
}

void plant_edit::undo()
{
    set_(before_);
}

void plant_edit::redo()
{
    set_(after_);
}

int plant_edit::id() const
{
    // -1 keeps an edit without a field from merging.
    return key_.field.isEmpty() ? -1 : FIELD_EDIT_ID;
}

bool plant_edit::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const plant_edit*>(other);
    if (next->key_.field != key_.field || next->key_.visit != key_.visit)
        return false;
    after_ = next->after_;
    // Back where the visit began: the stack drops the edit, as if never made.
    setObsolete(next->key_.withdrawal);
    return true;
}
