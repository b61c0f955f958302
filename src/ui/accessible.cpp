/*
 * Wraps the system's standard accessible object for a window's client area in a COM object that
 * answers name, role, state, default action and keyboard shortcut of the window itself from an
 * AccessibleControl, and passes every child query and every other IAccessible call to the standard
 * object. accessibleObject builds the wrapper from the request's wParam and lParam and hands it
 * out through LresultFromObject. The control is looked up again on each call, as the given source
 * or as the object bound to the window, and once the window is gone those calls answer
 * CO_E_OBJNOTCONNECTED. The default action is not run inside the call: it posts the registered
 * accessibleActionMessage to the window.
 */
#include "ui/accessible.h"

#include "platform/process.h"
#include "platform/text.h"
#include "ui/bound_window.h"

#include <oleacc.h>

#include <new>
#include <string>

// Interface ids come from __uuidof: MinGW's oleacc import library also names
// IID_IAccessible, as an import of the DLL, and an id taken from there is not
// the GUID.

namespace ui {
namespace {

// Only CHILDID_SELF in a VT_I4 variant means the control itself; any other id or variant type
// counts as a child and goes to the standard object.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// No exception leaves a COM call.
template <class Call>
HRESULT guarded(Call&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        // Allocation failure keeps its meaning as E_OUTOFMEMORY; every other exception becomes a
        // plain E_FAIL.
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT giveText(const std::string& text, BSTR* out) {
    // An empty text answers S_FALSE with *out untouched; controlText has already set it to null,
    // so the client gets no string.
    if (text.empty()) return S_FALSE;
    const std::wstring wide = platform::widen(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    // SysAllocStringLen gives null when it cannot allocate.
    return *out ? S_OK : E_OUTOFMEMORY;
}

// One object with one reference count serves both interfaces; IUnknown and IDispatch get the
// IAccessible base, so each query for IUnknown yields the same pointer.
class ControlAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the reference to standard.
    ControlAccessible(HWND hwnd, IAccessible* standard, const AccessibleControl* source)
        : hwnd_(hwnd), standard_(standard), source_(source) {}
    // Drops the one reference to the standard object that the constructor took over.
    ~ControlAccessible() { standard_->Release(); }
    // A copy would release the standard object a second time.
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // Each successful query adds a reference, which the caller must release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        // The count read is the one InterlockedDecrement returned, so the object is not read again
        // after the call that deletes it.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // --- IDispatch: no type information; clients use the vtable ---
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // --- IOleWindow: the window the object belongs to ---
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // --- IAccessible: what the control says of itself ---
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return controlText(child, name, &IAccessible::get_accName, &AccessibleControl::accessibleName);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // Children are answered wholly by the standard object.
        if (!isSelf(child)) return standard_->get_accRole(child, role);
        if (!role) return E_POINTER;
        // The variant is emptied first, so a failure below leaves it VT_EMPTY.
        VariantInit(role);
        const AccessibleControl* control = live();
        if (!control) return CO_E_OBJNOTCONNECTED;
        // Role 0 means the control keeps the role the system gives it.
        if (control->accessibleRole() == 0) return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = control->accessibleRole();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!isSelf(child)) return standard_->get_accState(child, state);
        if (!state) return E_POINTER;
        // Starts from the system's state bits and replaces only some of them.
        const HRESULT result = standard_->get_accState(child, state);
        if (FAILED(result)) return result;
        const AccessibleControl* control = live();
        if (!control) return CO_E_OBJNOTCONNECTED;
        LONG bits = state->vt == VT_I4 ? state->lVal : 0;
        // Unavailable comes from the window's enabled state and focusable from the control; the
        // control's own bits are added last. Example: system FOCUSABLE|FOCUSED, window enabled,
        // control not focusable, own state 0 gives FOCUSED alone.
        bits &= ~(STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_FOCUSABLE);
        if (!IsWindowEnabled(hwnd_)) bits |= STATE_SYSTEM_UNAVAILABLE;
        if (control->accessibleFocusable()) bits |= STATE_SYSTEM_FOCUSABLE;
        bits |= control->accessibleState();
        // Frees whatever the standard object stored before the variant is overwritten.
        VariantClear(state);
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return controlText(child, action, &IAccessible::get_accDefaultAction, &AccessibleControl::accessibleAction);
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child)) return standard_->accDoDefaultAction(child);
        return guarded([&] {
            const AccessibleControl* control = live();
            if (!control) return CO_E_OBJNOTCONNECTED;
            // With no own action, a control of the system's role runs the system's; one with its
            // own role reports that it has none.
            if (control->accessibleAction().empty())
                return control->accessibleRole() == 0 ? standard_->accDoDefaultAction(child) : DISP_E_MEMBERNOTFOUND;
            if (!IsWindowEnabled(hwnd_)) return E_FAIL;  // as for the mouse: a disabled control does nothing
            // Posted, not sent, so the action runs later on the window's own thread and not inside
            // the client's call.
            return PostMessageW(hwnd_, accessibleActionMessage(), 0, 0) ? S_OK : E_FAIL;
        });
    }

    // --- IAccessible: the rest is the system's ---
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return standard_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return standard_->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return controlText(child, text, &IAccessible::get_accKeyboardShortcut, &AccessibleControl::accessibleShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    // Names and values cannot be set from outside.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // A text the control gives of itself; of a child, the system's, and so of a
    // control of the system's role that gives none.
    HRESULT controlText(VARIANT child, BSTR* out, HRESULT (STDMETHODCALLTYPE IAccessible::*system)(VARIANT, BSTR*),
                        std::string (AccessibleControl::*own)() const) {
        // The member pointers pick which text is asked of the standard object and which of the
        // control.
        if (!isSelf(child)) return (standard_->*system)(child, out);
        if (!out) return E_POINTER;
        *out = nullptr;
        return guarded([&] {
            const AccessibleControl* control = live();
            if (!control) return CO_E_OBJNOTCONNECTED;
            std::string text = (control->*own)();
            // An empty own text falls back to the system's only for a control of the system's
            // role; with its own role the answer is S_FALSE.
            if (text.empty() && control->accessibleRole() == 0) return (standard_->*system)(child, out);
            return giveText(text, out);
        });
    }

    // The control, while its window lives.
    const AccessibleControl* live() const {
        // Checked on each call because a client may hold this object after the window is
        // destroyed.
        if (!IsWindow(hwnd_)) return nullptr;
        // Without a given source, the window's bound object is used if it is an AccessibleControl;
        // otherwise null, which callers answer as not connected.
        return source_ ? source_ : dynamic_cast<const AccessibleControl*>(BoundWindow::objectOf(hwnd_));
    }

    // Starts at one for the creator's reference, which accessibleObject drops once
    // LresultFromObject has taken its own.
    LONG refs_ = 1;
    HWND hwnd_;
    IAccessible* standard_;
    const AccessibleControl* source_;
};

}  // namespace

LRESULT accessibleObject(HWND control, WPARAM wParam, LPARAM lParam, const AccessibleControl* source) {
    // Any other object id gets 0, which leaves that object to the system.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
    platform::ComOnDemand::need();  // the object goes to the reader through COM
    IAccessible* standard = nullptr;
    // The system's object for the client area supplies everything the wrapper does not answer
    // itself.
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))))
        return 0;
    auto* object = new (std::nothrow) ControlAccessible(control, standard, source);
    if (!object) {
        // No wrapper took this reference, so it is released here.
        standard->Release();
        return 0;
    }
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // LresultFromObject keeps its own reference, so the client's is the only one left.
    object->Release();
    // A negative result is a failed HRESULT; 0 leaves the request to the system.
    return result < 0 ? 0 : result;
}

UINT accessibleActionMessage() {
    // Registered once on first use; the window procedure must compare incoming messages against
    // this same id.
    static const UINT message = RegisterWindowMessageW(L"Murvane.AccessibleAction");
    return message;
}

}  // namespace ui
