# The cell fuzzer's sources and what they link, shared by the libFuzzer target and its
# corpus replay in ordinary builds: the .xlsx target, zlib to open the written file
# and libxml2 to parse its parts.
find_package(LibXml2 REQUIRED)
find_package(ZLIB REQUIRED)
set(VERDAXO_CELL_FUZZ_SOURCES
    ${PROJECT_SOURCE_DIR}/fuzz/cell_input_fuzzer.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/sheet_cells.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/zip_entries.cpp)
set(VERDAXO_CELL_FUZZ_LIBRARIES verdaxo_xlsx_office verdaxo_summary LibXml2::LibXml2 ZLIB::ZLIB)
