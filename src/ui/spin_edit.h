// The numeric spin field: an edit box for a whole number with up and down
// buttons inside its right edge.
//
// - Typing takes the digits, "+", "-" and the editing keys, up to maxLength
//   characters; anything else is refused with a beep. A paste takes the same
//   characters of the clipboard's text, in place of the selection and as far as
//   they fit; the rest is left out with a beep.
// - The buttons and the Up and Down keys step the value by 1 within the bounds.
// - value() is the text read as a whole number, or the lower bound when the
//   text is no number (empty, a sign alone). It is not clamped.
// - setValue() clamps into the bounds and writes plain digits.
// - A typed value is clamped when the focus leaves; an empty field stays empty.
// - onChange is raised once for every change of the text (typed, stepped or
//   set) and never when the text stays the same.
#pragma once

#include "ui/wnd.h"

namespace ui {

class SpinEdit : public Wnd {
public:
    void create(Wnd& parent, const WndArgs& args, int minValue, int maxValue, int value, int maxLength = 3);

    int value() const;
    // Raises onChange directly when the text changes; exceptions reach the caller.
    void setValue(int value);
    int minValue() const { return min_; }
    int maxValue() const { return max_; }
    void setRange(int minValue, int maxValue);

    void setEnabled(bool enabled) override;
    void setText(const std::string& text) override;

    // One step as by the up (delta 1) or down (delta -1) button.
    void step(int delta);

    HWND buttons() const { return updown_; }

    NotifyEvent onChange;

protected:
    LRESULT wndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int clamp(int value) const;
    // Puts text into the box and raises onChange if it differs from what was there.
    void writeText(const std::string& text);
    void textChangedByUser();
    void paste();
    // Where the buttons' window goes in the field.
    RECT buttonsPlace() const;
    void placeButtons();

    // The up and down buttons to a screen reader: the system's object, named
    // as the field, and not focusable (a press leaves the focus in the field).
    class Buttons final : public AccessibleControl {
    public:
        explicit Buttons(const SpinEdit& field) : field_(field) {}
        std::string accessibleName() const override { return field_.accessibleName(); }

    private:
        const SpinEdit& field_;
    };
    static LRESULT CALLBACK buttonsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR field);

    int min_ = 0;
    int max_ = 0;
    HWND updown_ = nullptr;
    Buttons buttonsObject_{*this};
    std::string lastText_;  // the text onChange last reported
    bool writing_ = false;
};

// Reads a whole number as the field does: blanks, an optional sign, digits.
bool parseSpinText(const std::string& text, int& value);

}  // namespace ui
