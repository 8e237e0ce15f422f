#include "tests/excel/standin_client.h"

#include <objbase.h>
#include <oleauto.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "core/text.h"
#include "office/excel/automation/apartment.h"
#include "office/excel/automation/dispatch.h"
#include "tests/excel/standin_events.h"

namespace verdaxo::test {

using automation::Dispatch;
using automation::Variant;

namespace {

constexpr CLSID kApplicationClass = {
    0x00024500, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

std::wstring wide(const std::string& utf8) {
    const Text text = fromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char next = field[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        result.push_back(unescaped(line.substr(start, tab - start)));
        if (tab == std::string::npos) return result;
        start = tab + 1;
    }
}

// Runs `task` with the running stand-in's application object, in an apartment.
template <typename Task>
bool withStandIn(Task&& task) {
    automation::Apartment apartment;
    bool found = false;
    apartment.run(
        [&] {
            IUnknown* running = nullptr;
            if (FAILED(::GetActiveObject(kApplicationClass, nullptr, &running))) return;
            IDispatch* application = nullptr;
            const HRESULT asked =
                running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&application));
            running->Release();
            if (FAILED(asked)) return;
            Dispatch standIn(application, "Application");
            found = true;
            task(standIn);
        },
        std::chrono::seconds(60));
    return found;
}

}  // namespace

std::optional<std::string> DumpSheet::formatAt(int row, int column,
                                               const std::string& attribute) const {
    std::optional<std::string> value;
    for (const DumpFormat& format : formats) {
        if (format.attribute == attribute && row >= format.firstRow && row <= format.lastRow &&
            column >= format.firstColumn && column <= format.lastColumn) {
            value = format.value;
        }
    }
    return value;
}

std::wstring windowsPath(const std::string& path) {
    std::wstring result = L"Z:" + wide(path);
    for (wchar_t& c : result) {
        if (c == L'/') c = L'\\';
    }
    return result;
}

std::wstring standInPath() { return windowsPath(VERDAXO_STANDIN); }

DWORD runStandIn(const std::wstring& argument) {
    std::wstring command = L"\"" + standInPath() + L"\" " + argument;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        throw std::runtime_error("the stand-in did not start");
    }
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

void registerStandIn() {
    if (runStandIn(L"/regserver") != 0) throw std::runtime_error("the stand-in was not registered");
}

void unregisterStandIn() {
    if (runStandIn(L"/unregserver") != 0)
        throw std::runtime_error("the stand-in stayed registered");
}

HANDLE startStandIn() {
    std::wstring command = L"\"" + standInPath() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        throw std::runtime_error("the stand-in did not start");
    }
    ::CloseHandle(process.hThread);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (withStandIn([](Dispatch&) {})) return process.hProcess;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hProcess);
    throw std::runtime_error("the stand-in never became the active object");
}

Dump dumpStandIn() {
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"verdaxo-standin-dump.txt";
    ::DeleteFileW(path.c_str());
    if (!dumpStandInTo(path)) throw std::runtime_error("no stand-in runs");
    return readDump(path);
}

bool dumpStandInTo(const std::wstring& path) {
    return withStandIn([&](Dispatch& standIn) {
        standIn.call({L"VerdaxoDump"}, Variant::ofText(Text(path.begin(), path.end())));
    });
}

void awaitStandIn(DWORD process) {
    // A hung stand-in waits for this before it goes.
    if (HANDLE release = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, kReleaseHungStandIn)) {
        ::SetEvent(release);
        ::CloseHandle(release);
    }
    HANDLE handle = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
    if (handle == nullptr) return;
    if (::WaitForSingleObject(handle, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(handle, 9);
        ::WaitForSingleObject(handle, 10000);
    }
    ::CloseHandle(handle);
}

void endStandIn() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        DWORD process = 0;
        bool found = false;
        try {
            found = withStandIn([&](Dispatch& standIn) {
                // The process id from a dump, to wait for its end.
                wchar_t folder[MAX_PATH];
                ::GetTempPathW(MAX_PATH, folder);
                const std::wstring path = std::wstring(folder) + L"verdaxo-standin-last.txt";
                standIn.call({L"VerdaxoDump"}, Variant::ofText(Text(path.begin(), path.end())));
                process = readDump(path).process;
                standIn.call({L"VerdaxoExit"});
            });
        } catch (const std::exception&) {
            found = true;  // it answers no more: killed below, if known
        }
        if (!found) return;
        if (process != 0) {
            HANDLE handle = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process);
            if (handle != nullptr) {
                if (::WaitForSingleObject(handle, 10000) != WAIT_OBJECT_0)
                    ::TerminateProcess(handle, 9);
                ::CloseHandle(handle);
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
}

Dump readDump(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) throw std::runtime_error("no dump at " + toUtf8(Text(path.begin(), path.end())));
    Dump dump;
    std::string line;
    bool ended = false;
    while (std::getline(file, line)) {
        const std::vector<std::string> f = fields(line);
        const std::string& kind = f[0];
        const auto sheetOf = [&](std::size_t book, std::size_t sheet) -> DumpSheet& {
            return dump.workbooks.at(std::stoul(f[book]) - 1).sheets.at(std::stoul(f[sheet]) - 1);
        };
        if (kind == "standin") {
            dump.process = static_cast<DWORD>(std::stoul(f[1]));
            dump.startedByCom = f[2] == "1";
        } else if (kind == "writes") {
            dump.writes = std::stoll(f[1]);
            dump.longestGap = std::stod(f[2]);
        } else if (kind == "block") {
            dump.blocks.push_back({std::stod(f[1]), std::stoi(f[2]), std::stoi(f[3])});
        } else if (kind == "visible") {
            dump.visible = f[1] == "1";
        } else if (kind == "printCommunication") {
            dump.printCommunication = f[1] == "1";
        } else if (kind == "userControl") {
            dump.userControl = f[1] == "1";
        } else if (kind == "autofits") {
            dump.autoFits = std::stoll(f[1]);
        } else if (kind == "mainwindow") {
            dump.windowAsked = f[1] == "1";
        } else if (kind == "call") {
            dump.calls.push_back(f[1]);
        } else if (kind == "workbook") {
            DumpWorkbook book;
            book.active = f[2] == "1";
            book.activeSheet = std::stoi(f[3]);
            dump.workbooks.push_back(book);
        } else if (kind == "property") {
            dump.workbooks.at(std::stoul(f[1]) - 1).properties[f[2]] = f[3];
        } else if (kind == "window") {
            dump.workbooks.at(std::stoul(f[1]) - 1).window[f[2]] = f[3];
        } else if (kind == "sheet") {
            DumpSheet sheet;
            sheet.name = f[3];
            dump.workbooks.at(std::stoul(f[1]) - 1).sheets.push_back(sheet);
        } else if (kind == "cell") {
            sheetOf(1, 2).cells[{std::stoi(f[3]), std::stoi(f[4])}] = {f[5],
                                                                       f.size() > 6 ? f[6] : ""};
        } else if (kind == "format") {
            sheetOf(1, 2).formats.push_back(
                {std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5]), std::stoi(f[6]), f[7], f[8]});
        } else if (kind == "width") {
            sheetOf(1, 2).widths[std::stoi(f[3])] = std::stod(f[4]);
        } else if (kind == "standardwidth") {
            sheetOf(1, 2).standardWidth = std::stod(f[3]);
        } else if (kind == "setting") {
            sheetOf(1, 2).settings[f[3]] = f.size() > 4 ? f[4] : "";
        } else if (kind == "chart") {
            DumpSheet& sheet = sheetOf(1, 2);
            const std::size_t chart = std::stoul(f[3]);
            if (sheet.charts.size() < chart) sheet.charts.resize(chart);
            if (sheet.series.size() < chart) sheet.series.resize(chart);
            sheet.charts[chart - 1][f[4]] = f.size() > 5 ? f[5] : "";
        } else if (kind == "series") {
            DumpSheet& sheet = sheetOf(1, 2);
            const std::size_t chart = std::stoul(f[3]);
            const std::size_t series = std::stoul(f[4]);
            if (sheet.series.size() < chart) sheet.series.resize(chart);
            if (sheet.series[chart - 1].size() < series) sheet.series[chart - 1].resize(series);
            sheet.series[chart - 1][series - 1][f[5]] = f.size() > 6 ? f[6] : "";
        } else if (kind == "end") {
            ended = true;
        }
    }
    if (!ended) throw std::runtime_error("the dump is cut short");
    return dump;
}

ScopedVariable::ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    ::SetEnvironmentVariableW(name, value.c_str());
}

ScopedVariable::~ScopedVariable() { ::SetEnvironmentVariableW(name_.c_str(), nullptr); }

}  // namespace verdaxo::test
