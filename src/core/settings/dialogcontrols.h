#pragma once
#include <QString>

// The controls of one dialog or panel as the settings table's row operations
// see them, addressed by control id. A panel's core model implements it, and
// so does every settings dialog, so the same generic code fills and reads them.
class DialogControls {
public:
    virtual ~DialogControls() = default;
    virtual bool isChecked(int controlId) const = 0;
    virtual void setChecked(int controlId, bool checked) = 0;
    virtual QString text(int controlId) const = 0;
    virtual void setText(int controlId, const QString& text) = 0;
};
