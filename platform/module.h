#pragma once
// Loading a module of code (a shared library) at run time, and where the running
// program lies, from which its modules are found. Paths as platform/file_system.h
// takes them.

#include <string>

namespace verdaxo {

// The file name of the module `stem` on this system ("verdaxo-calc.so" on Linux).
std::string moduleFileName(const std::string& stem);

// Whether the file at `path` can be read by us.
bool isReadable(const std::string& path);

// Loads the module at `path` with all its symbols resolved now, kept to itself; it
// stays loaded for the life of the process (a module linked against another program's
// libraries cannot be unloaded safely). Nothing, with the system's reason in
// `whyNot`, when it cannot be loaded.
void* loadModule(const std::string& path, std::string& whyNot);

// The address of `symbol` in a loaded module, or nullptr.
void* moduleSymbol(void* module, const char* symbol);

// The folder of the running program's file; "." when the system does not say.
std::string programFolder();

}  // namespace verdaxo
