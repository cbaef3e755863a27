// RunProcess with CreateProcessW. Output goes to files, not pipes, so a chatty child can
// never block on a full pipe while we wait for it. Arguments are quoted as the C runtime's
// command-line parser reads them back.
#include "support/run_process.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "support/files.h"

namespace testsupport {
namespace {

// Going through u8string makes path decode the bytes as UTF-8; from a plain std::string it would
// use the system's code page.
std::wstring Wide(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).native();
}

// One argument as CommandLineToArgvW and the C runtime split it again.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) line += L' ';
  // An empty argument has to be quoted, or it would vanish from the line. C:\dir needs no quotes,
  // since backslashes are special only before a quote.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  // Backslashes are held back until the next character shows what they mean. In a quoted argument,
  // one backslash before a quote becomes 2 * 1 + 1 = 3 and then the quote; one before a letter
  // stays one; one at the end becomes two, so that it does not escape the closing quote.
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');  // before the closing quote
  line += L'"';
}

// This process's environment with changes applied, as a block of "NAME=value\0" entries.
std::wstring ChildEnvironment(const ProcessOptions& options) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = ::GetEnvironmentStringsW()) {
    // The block is a run of NUL-terminated strings ended by an empty one, so each step goes past
    // the text and its NUL.
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) entries.emplace_back(entry);
    ::FreeEnvironmentStringsW(block);
  }
  for (const auto& [name, value] : options.environment) {
    const std::wstring prefix = Wide(name) + L"=";
    std::erase_if(entries, [&prefix](const std::wstring& e) {
      // Windows ignores case in variable names, so a change to PATH must also replace an entry
      // spelled Path.
      return ::_wcsnicmp(e.c_str(), prefix.c_str(), prefix.size()) == 0;
    });
    if (value) entries.push_back(prefix + Wide(*value));
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  // One more NUL after the last entry's own marks the end of the block.
  block += L'\0';
  return block;
}

HANDLE OpenInherited(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throw std::runtime_error("cannot open " + path.string() + " for the child");
  return handle;
}

}  // namespace

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratchFolder, const ProcessOptions& options) {
  const std::filesystem::path outPath = scratchFolder / "child.stdout";
  const std::filesystem::path errPath = scratchFolder / "child.stderr";

  std::wstring commandLine;
  // The program goes first because the child takes the first item on the line as argv[0].
  AppendQuoted(commandLine, program.native());
  for (const std::string& arg : args) AppendQuoted(commandLine, Wide(arg));
  std::wstring environment = ChildEnvironment(options);

  const HANDLE input = OpenInherited("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = OpenInherited(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE error = OpenInherited(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION child{};
  // CreateProcessW may write to the command line, so it gets a mutable buffer. Passing TRUE lets
  // the child inherit the three handles, and the Unicode flag is needed because the environment
  // block holds wide characters.
  const BOOL started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr,
                                        &startup, &child);
  // Saved at once, since the CloseHandle calls may overwrite it. The child has its own copies of
  // the handles, so these can go whether or not it started.
  const DWORD startError = ::GetLastError();
  ::CloseHandle(input);
  ::CloseHandle(output);
  ::CloseHandle(error);
  if (!started)
    throw std::runtime_error("CreateProcessW: error " + std::to_string(startError) + " for " +
                             program.string());

  ProcessResult result;
  const DWORD wait = options.timeout.count() > 0 ? static_cast<DWORD>(options.timeout.count()) : INFINITE;
  // TerminateProcess only starts the ending, so a second wait follows it: the exit code and the
  // output files are settled only when the process is gone.
  if (::WaitForSingleObject(child.hProcess, wait) == WAIT_TIMEOUT) {
    result.timedOut = true;
    ::TerminateProcess(child.hProcess, 1);
    ::WaitForSingleObject(child.hProcess, INFINITE);
  }
  DWORD exitCode = 0;
  ::GetExitCodeProcess(child.hProcess, &exitCode);
  // A killed child reports the 1 given to TerminateProcess, which would look like an ordinary
  // failure, so -1 replaces it.
  result.exitCode = result.timedOut ? -1 : static_cast<int>(exitCode);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  result.standardOutput = ReadText(outPath);
  result.standardError = ReadText(errPath);
  // The files were opened without delete sharing, so they can be removed only after the child's
  // handles to them are closed.
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace testsupport
