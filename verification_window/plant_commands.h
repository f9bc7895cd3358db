// The undoable edits of the EN 13384-1 window. Every edit, a typed figure as
// much as a segment moved or a pair of sections taken from the sizing, is one
// snapshot of the plant before and after: a plant is a few hundred bytes, so
// undo needs no inverse of each kind of edit.
#pragma once

#include "en13384/plant.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

// What an edit changed: the keystrokes of one field in one visit are one edit.
struct edit_key {
    QString field;          // empty: never merged
    unsigned long visit = 0; // a new visit each time the user leaves a field
    bool withdrawal = false; // takes back the edit of the same field and visit, leaving none
};

// Where a command puts the plant it undoes or redoes.
using plant_setter = std::function<void(const en13384::plant&)>;

class plant_edit : public QUndoCommand {
public:
    plant_edit(const QString& text, en13384::plant before, en13384::plant after, plant_setter set, edit_key key);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    const en13384::plant& before() const { return before_; }
    const edit_key& key() const { return key_; }

private:
    en13384::plant before_, after_;
    plant_setter set_;
    edit_key key_;
};
