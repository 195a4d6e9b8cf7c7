/*
 * Gives a standard Windows control its own accessible name and description and leaves the rest to
 * the system's accessible object. annotate() subclasses the control; when a client asks for the
 * control's client object, annotatedProc() wraps a new standard object in an AnnotatedAccessible
 * and returns that. The wrapper answers the name and description itself and passes other calls on.
 * It lives by its reference count, apart from the window procedure. The subclass stores only a
 * pointer to the form::Control, so that object must outlive the window.
 */
#include "accessible.h"

#include "behaviour.h"
#include "text.h"

#include <commctrl.h>
#include <oleacc.h>
#include <string>
#include <utility>

namespace brevanta::windows {
namespace {

// A request names either the object itself, as the integer CHILDID_SELF, or one of its parts by
// another id. Only the first gets the annotated texts.
bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Hands out a new BSTR, which the caller owns and must free with SysFreeString().
HRESULT copied(const std::wstring &text, BSTR *result)
{
    if (result == nullptr) {
        return E_POINTER;
    }
    *result = SysAllocString(text.c_str());
    // SysAllocString() returns null for a non-null text only when memory runs out.
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The standard object, as it is, but for the field's name and description.
// It is one COM object: it answers for every interface it hands out (the
// standard one's IEnumVARIANT and IOleWindow too, by passing the calls on),
// so that each of them gives the same IUnknown.
class AnnotatedAccessible final : public IAccessible, public IEnumVARIANT, public IOleWindow
{
public:
    // Takes its own reference to `standard`, so the caller still has to release the one it holds.
    // If the standard object lacks one of the two optional interfaces, that pointer stays null and
    // QueryInterface() refuses the interface.
    AnnotatedAccessible(IAccessible *standard, std::wstring name, std::wstring description)
        : m_standard(standard), m_name(std::move(name)), m_description(std::move(description))
    {
        m_standard->AddRef();
        m_standard->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void **>(&m_children));
        m_standard->QueryInterface(IID_IOleWindow, reinterpret_cast<void **>(&m_window));
    }
    // A copy would hold the same raw pointers without references of its own and release them a
    // second time.
    AnnotatedAccessible(const AnnotatedAccessible &) = delete;
    AnnotatedAccessible &operator=(const AnnotatedAccessible &) = delete;

    // IUnknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        // The three bases each bring an IUnknown, so a direct cast to it would be ambiguous. Going
        // through IAccessible each time gives one fixed address, by which COM clients tell whether
        // two pointers are the same object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_IAccessible)) {
            *object = static_cast<IAccessible *>(this);
        } else if (IsEqualIID(iid, IID_IEnumVARIANT) && m_children != nullptr) {
            *object = static_cast<IEnumVARIANT *>(this);
        } else if (IsEqualIID(iid, IID_IOleWindow) && m_window != nullptr) {
            *object = static_cast<IOleWindow *>(this);
        } else {
            return E_NOINTERFACE;
        }
        // The pointer handed out counts as a new reference, which the caller gives back with
        // Release().
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because m_references is gone once the object deletes
        // itself. The interlocked call makes the decrement and its result one step, so only one
        // caller can see zero.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        return m_standard->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override
    {
        return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override
    {
        return m_standard->Invoke(id, iid, locale, flags, parameters, result, exception,
                                  argumentError);
    }

    // IAccessible: the name and the description of the field itself are the
    // rules'; everything else is the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        // An empty m_name means that there is nothing to replace, so the standard object answers,
        // as it does for any child id.
        return isSelf(child) && !m_name.empty() ? copied(m_name, name)
                                                : m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return isSelf(child) && !m_description.empty()
                   ? copied(m_description, description)
                   : m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        // Children come back as the standard object gives them, not wrapped, so the annotation
        // covers the control alone.
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        return m_standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override
    {
        return m_standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override
    {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *child) override
    {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

    // IEnumVARIANT, over the standard object's children. A clone is an
    // enumerator of its own.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT *children, ULONG *fetched) override
    {
        // A client gets this interface only through QueryInterface(), which refuses it when
        // m_children is null, so the calls here do not check again. The same holds for m_window
        // below.
        return m_children->Next(count, children, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return m_children->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return m_children->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT **clone) override
    {
        return m_children->Clone(clone);
    }

    // IOleWindow.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND *window) override
    {
        return m_window->GetWindow(window);
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override
    {
        return m_window->ContextSensitiveHelp(enter);
    }

private:
    // Being private, the destructor can be reached only through Release(), so a stack object or an
    // outside delete does not compile. It gives back the references taken in the constructor.
    ~AnnotatedAccessible()
    {
        if (m_window != nullptr) {
            m_window->Release();
        }
        if (m_children != nullptr) {
            m_children->Release();
        }
        m_standard->Release();
    }

    IAccessible *m_standard;
    // Null when the standard object does not offer the interface.
    IEnumVARIANT *m_children = nullptr;
    IOleWindow *m_window = nullptr;
    std::wstring m_name;
    std::wstring m_description;
    // Starts at 1 for the creator's own reference, which annotatedProc() releases after handing
    // the object over.
    LONG m_references = 1;
};

// Sees the control's messages before its own procedure does. Whatever it does not answer itself,
// including a request for which making the object failed, goes on to DefSubclassProc().
LRESULT CALLBACK annotatedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR /*id*/, DWORD_PTR data)
{
    // The object id is a 32-bit value, and OBJID_CLIENT is -4. In a 64-bit program lParam may hold
    // it as 0x00000000FFFFFFFC or 0xFFFFFFFFFFFFFFFC; the cast to LONG makes both -4.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // The pointer that annotate() stored with the subclass.
        const auto &field = *reinterpret_cast<const form::Control *>(data);
        IAccessible *standard = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, IID_IAccessible,
                                                reinterpret_cast<void **>(&standard)))) {
            auto *annotated = new AnnotatedAccessible(
                standard, utf16(form::fieldName(field)),
                field.kind == form::Kind::Output ? utf16(form::outputDescription) : L"");
            // Drops only the reference from CreateStdAccessibleObject(); the wrapper keeps the
            // object alive with its own.
            standard->Release();
            // On success LresultFromObject() keeps a reference of its own for the client, so the
            // wrapper outlives the Release() below. On failure that Release() is the last one and
            // deletes it.
            const LRESULT result =
                LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible *>(annotated));
            annotated->Release();
            // Success is a positive value and an error code is negative. After an error the
            // control answers with its standard object instead.
            if (result > 0) {
                return result;
            }
        }
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the subclass must come off here. The
        // procedure and the id 0 have to match those given to SetWindowSubclass().
        RemoveWindowSubclass(control, annotatedProc, 0);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

// Call it on the thread that owns the control, as SetWindowSubclass() does not work across
// threads. Calling it again for the same control replaces the stored field and adds no second
// layer.
void annotate(HWND control, const form::Control &field)
{
    // The output box is included even without a field name, because it still gets a description. A
    // control with neither keeps its standard object.
    if (!form::fieldName(field).empty() || field.kind == form::Kind::Output) {
        SetWindowSubclass(control, annotatedProc, 0, reinterpret_cast<DWORD_PTR>(&field));
    }
}

} // namespace brevanta::windows
