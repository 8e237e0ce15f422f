// The stand-in automation server the tests fill instead of the real spreadsheet
// program, which is not available here: an out-of-process server of the
// application's class, registered as its active object.
//
//   verdaxo-excel-standin /regserver     registers it for the machine (its class id and
//                                        program id), /unregserver takes that back
//   verdaxo-excel-standin [-Embedding]   serves; started by COM it gets -Embedding and
//                                        starts without a workbook, started by hand it
//                                        has one of its own, as a user's program has
//
// It serves until asked to end (VerdaxoExit), or after a minute without a call
// (VERDAXO_STANDIN_IDLE_SECONDS), so that no test leaves it behind.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <objbase.h>
#include <oleauto.h>

#include <chrono>
#include <cwchar>
#include <string>

#include "tests/excel/standin/faults.h"
#include "tests/excel/standin/model.h"
#include "tests/excel/standin/objects.h"

namespace {

using namespace verdaxo::standin;

// The application's class id, as the program looks it up.
constexpr CLSID kApplicationClass = {
    0x00024500, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{00024500-0000-0000-C000-000000000046}";
constexpr wchar_t kProgramId[] = L"Excel.Application";

std::chrono::steady_clock::time_point lastCall = std::chrono::steady_clock::now();
DWORD classCookie = 0;
DWORD activeCookie = 0;

class Factory final : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        lastCall = std::chrono::steady_clock::now();
        return application_->QueryInterface(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    IDispatch* application_ = nullptr;
};

bool setValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    return ::RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) ==
           ERROR_SUCCESS;
}

int registerServer() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    const std::wstring classKey = kClassKey;
    const std::wstring programKey = std::wstring(L"Software\\Classes\\") + kProgramId;
    const bool done =
        setValue(HKEY_LOCAL_MACHINE, classKey, nullptr, L"Verdaxo stand-in application") &&
        setValue(HKEY_LOCAL_MACHINE, classKey + L"\\LocalServer32", nullptr,
                 std::wstring(L"\"") + path + L"\"") &&
        setValue(HKEY_LOCAL_MACHINE, classKey + L"\\ProgID", nullptr, kProgramId) &&
        setValue(HKEY_LOCAL_MACHINE, programKey + L"\\CLSID", nullptr,
                 L"{00024500-0000-0000-C000-000000000046}");
    return done ? 0 : 1;
}

int unregisterServer() {
    const std::wstring programKey = std::wstring(L"Software\\Classes\\") + kProgramId;
    const LSTATUS first = ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
    const LSTATUS second = ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, programKey.c_str());
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kClassKey);
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, programKey.c_str());
    const auto fine = [](LSTATUS status) {
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    };
    return fine(first) && fine(second) ? 0 : 1;
}

int serve(bool embedding) {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    readFaults();
    Model& m = model();
    m.startedByCom = embedding;
    if (!embedding) {
        m.addWorkbook();
        m.visible = true;
        m.userControl = true;
    }
    // The main window, shown while the stand-in is visible, for the program to bring
    // forward; none where the system gives none.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VerdaxoStandInMain";
    if (::RegisterClassW(&windowClass) != 0) {
        m.window =
            ::CreateWindowExW(0, windowClass.lpszClassName, L"Stand-in", WS_OVERLAPPEDWINDOW, 0, 0,
                              400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (m.window != nullptr && m.visible) ::ShowWindow(m.window, SW_SHOWNORMAL);
    }
    // A started one that loads slowly registers late: the caller waits in CoCreateInstance.
    if (embedding && slowStartMilliseconds() > 0) {
        ::Sleep(static_cast<DWORD>(slowStartMilliseconds()));
    }
    IDispatch* application = newApplication();
    Factory factory;
    factory.application_ = application;
    HRESULT made = ::CoRegisterClassObject(kApplicationClass, &factory, CLSCTX_LOCAL_SERVER,
                                           REGCLS_MULTIPLEUSE, &classCookie);
    if (SUCCEEDED(made)) {
        made = ::RegisterActiveObject(application, kApplicationClass, ACTIVEOBJECT_STRONG,
                                      &activeCookie);
    }
    if (FAILED(made)) {
        withdrawRegistrations();
        application->Release();
        ::CoUninitialize();
        return 2;
    }
    wchar_t idle[32];
    const DWORD idleLength = ::GetEnvironmentVariableW(L"VERDAXO_STANDIN_IDLE_SECONDS", idle, 32);
    const long idleSeconds =
        idleLength > 0 && idleLength < 32 ? std::wcstol(idle, nullptr, 10) : 60;
    while (!exitRequested() &&
           std::chrono::steady_clock::now() - lastCall < std::chrono::seconds(idleSeconds)) {
        const DWORD woke =
            ::MsgWaitForMultipleObjectsEx(0, nullptr, 200, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke != WAIT_OBJECT_0) continue;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            lastCall = std::chrono::steady_clock::now();
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    withdrawRegistrations();
    ::CoDisconnectObject(application, 0);
    application->Release();
    if (m.window != nullptr) ::DestroyWindow(m.window);
    ::CoUninitialize();
    return 0;
}

}  // namespace

namespace verdaxo::standin {

void withdrawRegistrations() {
    if (activeCookie != 0) ::RevokeActiveObject(activeCookie, nullptr);
    if (classCookie != 0) ::CoRevokeClassObject(classCookie);
    activeCookie = 0;
    classCookie = 0;
}

}  // namespace verdaxo::standin

int wmain(int argc, wchar_t** argv) {
    bool embedding = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"/regserver" || argument == L"-regserver") return registerServer();
        if (argument == L"/unregserver" || argument == L"-unregserver") return unregisterServer();
        if (argument == L"-Embedding" || argument == L"/Embedding" || argument == L"-embedding" ||
            argument == L"/automation" || argument == L"/Automation") {
            embedding = true;
        }
    }
    return serve(embedding);
}
