// verdaxo.exe's resources as the shell and the system read them: its icon in every
// size the shell asks for, its version, and the manifest that gives it visual styles,
// per-monitor dpi, the UTF-8 code page and long paths.

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

namespace verdaxo::win32::test {
namespace {

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

class ProgramResources : public testing::Test {
  protected:
    void SetUp() override {
        program_ = LoadLibraryExW(VERDAXO_PROGRAM, nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program_, nullptr) << "verdaxo.exe: " << GetLastError();
    }
    void TearDown() override {
        if (program_ != nullptr) FreeLibrary(program_);
    }
    std::string resource(LPCWSTR type, LPCWSTR name) const {
        HRSRC found = FindResourceW(program_, name, type);
        if (found == nullptr) return {};
        const void* data = LockResource(LoadResource(program_, found));
        return std::string(static_cast<const char*>(data), SizeofResource(program_, found));
    }
    HMODULE program_ = nullptr;
};

TEST_F(ProgramResources, TheIconHasEverySizeTheShellAsksFor) {
    const std::string group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), sizeof(IconGroup));
    const auto* icons = reinterpret_cast<const IconGroup*>(group.data());
    std::set<int> sizes;
    for (WORD i = 0; i < icons->count; ++i) {
        sizes.insert(icons->entries[i].width == 0 ? 256 : icons->entries[i].width);
    }
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        EXPECT_TRUE(sizes.count(size)) << size << " pixels";
    }
    HICON large = static_cast<HICON>(
        LoadImageW(program_, MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, LR_DEFAULTCOLOR));
    EXPECT_NE(large, nullptr);
    if (large != nullptr) DestroyIcon(large);
}

TEST_F(ProgramResources, TheVersionNamesTheProgramAndItsVersion) {
    const DWORD size = GetFileVersionInfoSizeW(VERDAXO_PROGRAM, nullptr);
    ASSERT_GT(size, 0u);
    std::string data(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(VERDAXO_PROGRAM, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), VERDAXO_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), VERDAXO_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), VERDAXO_VERSION_PATCH);
    const auto text = [&](const wchar_t* field) {
        wchar_t* value = nullptr;
        UINT chars = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041904B0\\") + field;
        if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars)) {
            return std::wstring();
        }
        return std::wstring(value);
    };
    EXPECT_EQ(text(L"ProductName"), L"Verdaxo");
    EXPECT_EQ(text(L"OriginalFilename"), L"verdaxo.exe");
    EXPECT_EQ(text(L"FileVersion"), VERDAXO_VERSION_TEXT);
}

TEST_F(ProgramResources, TheManifestAsksForStylesDpiAndUtf8) {
    const std::string manifest = resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    for (const char* part :
         {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "PerMonitorV2",
          "<activeCodePage", ">UTF-8</activeCodePage>", "<longPathAware", "asInvoker",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace verdaxo::win32::test
