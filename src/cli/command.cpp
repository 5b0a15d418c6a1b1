/*
 * Holds what the commands share: their registry, option parsing, reading input, writing output and
 * turning errors into exit statuses. Registration objects fill the registry, and commands()
 * exposes it. Input from a file or a stream is held to the same byte limit. Output to a path is
 * first written in full to a temporary file beside its target and then renamed, so a reader never
 * meets a half-written file under the final name.
 */
#include "cli/command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/crypto.h"
#include "core/failure.h"
#include "core/job_stop.h"
#include "ingest/input_limits.h"

namespace tarvela::cli {

// A static inside a function is built on first use, so a registration that runs during static
// initialisation in another source file finds a working list whatever the order.
static std::vector<CommandInfo>& registry() {
  static std::vector<CommandInfo> all;
  return all;
}

CommandRegistration::CommandRegistration(std::string name, std::string usage, CommandFunction run) {
  registry().push_back({std::move(name), std::move(usage), std::move(run)});
}

const std::vector<CommandInfo>& commands() { return registry(); }

bool Options::has(const std::string& flag) const {
  return std::find(switches.begin(), switches.end(), flag) != switches.end() ||
         std::any_of(values.begin(), values.end(), [&](const auto& v) { return v.first == flag; });
}

std::string Options::value(const std::string& flag, const std::string& fallback) const {
  // Searched from the end so that the last occurrence wins: after "--zip a --zip b" the value is
  // "b".
  for (auto it = values.rbegin(); it != values.rend(); ++it) {
    if (it->first == flag) return it->second;
  }
  return fallback;
}

bool parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueFlags,
                  const std::vector<std::string>& switchFlags, Options& out) {
  auto isIn = [](const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  // A value flag takes the next argument whatever it looks like, so "--zip --map-out" stores
  // "--map-out" as the value. Flags are compared whole, so "--zip=a" is an unknown option. When
  // parsing fails, out keeps what was read up to then.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is positional because readFileBytes takes it as standard input. The empty test
    // guards a[0].
    if (a == "-" || a.empty() || a[0] != '-') {
      out.positional.push_back(a);
    } else if (a == "--") {
      out.positional.insert(out.positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (isIn(valueFlags, a)) {
      if (i + 1 >= args.size()) {
        std::cerr << "tarvela-cli: " << a << " needs a value\n";
        return false;
      }
      out.values.emplace_back(a, args[++i]);
    } else if (isIn(switchFlags, a)) {
      out.switches.push_back(a);
    } else {
      std::cerr << "tarvela-cli: unknown option " << a << "\n";
      return false;
    }
  }
  return true;
}

namespace {

// Reads a stream to its end, refusing it once it passes the input limit.
std::string readStream(std::istream& in) {
  std::string bytes;
  char buffer[1 << 16];
  // The last read usually comes up short and sets the fail state, so gcount() is tested too or the
  // tail would be lost. For 100,000 bytes the reads give 65,536 and then 34,464; the next gives 0
  // and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (bytes.size() > limits::kMaxInputBytes) throw Failure::inputTooLarge("bytes");
  }
  return bytes;
}

}  // namespace

std::string readFileBytes(const std::string& path) {
  // The size limit is checked before the file is read.
  if (path == "-") return readStream(std::cin);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) throw Failure::fileNotFound(path);
  if (std::filesystem::is_directory(status)) throw Failure::notAFile(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure::fileNotFound(path);
  // A pipe ("<(command)", a named pipe, /dev/stdin) has no size to check
  // first: it is read up to the limit.
  if (!std::filesystem::is_regular_file(status)) return readStream(in);
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw Failure::fileNotFound(path);
  if (size > limits::kMaxInputBytes) throw Failure::inputTooLarge("bytes");
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk since its size was taken; cutting to the count read keeps padding
  // zeros out of the result.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

void writeOutput(const std::string& path, const std::string& bytes) {
  if (path.empty()) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return;
  }
  writeFiles({{path, bytes}});
}

namespace {

Failure cannotWrite(const std::string& path) { return Failure::cannotWrite(path); }

// Writes `bytes` to a new file `path` (which must not exist); false on any failure.
bool writeNewFile(const std::string& path, const std::string& bytes) {
  // O_EXCL makes the open fail if the name is taken, so an existing file is never overwritten
  // here. The mode 0666 is narrowed by the process's umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write() may accept only part of the data, so each pass continues from done. An interrupted
    // call is repeated; any other error leaves done short.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The data is flushed before the caller renames the file, so that the final name does not come
  // to point at contents not yet on disk.
  const bool complete = done == bytes.size() && ::fsync(fd) == 0;
  // close() stands on the left so that it runs even when the write was incomplete; the other way
  // round, the descriptor would leak.
  return ::close(fd) == 0 && complete;
}

}  // namespace

void writeFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> temporaries;
  auto removeTemporaries = [&] {
    for (const auto& t : temporaries) ::unlink(t.c_str());
  };
  // Each pass adds exactly one temporary or throws, so temporaries[i] belongs to files[i] in the
  // rename loop.
  for (const auto& [path, bytes] : files) {
    if (std::filesystem::is_directory(path)) {
      removeTemporaries();
      throw cannotWrite(path);
    }
    // The temporary sits in the target's own folder because rename() cannot move a file between
    // file systems.
    std::string temporary = path + ".tmp-" + randomUuid().substr(0, 8);
    if (!writeNewFile(temporary, bytes)) {
      ::unlink(temporary.c_str());
      removeTemporaries();
      throw cannotWrite(path);
    }
    temporaries.push_back(std::move(temporary));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
      // Earlier temporaries have already been renamed, so the cleanup starts at i. Files moved
      // before the failure keep their new content.
      for (size_t j = i; j < temporaries.size(); ++j) ::unlink(temporaries[j].c_str());
      throw cannotWrite(files[i].first);
    }
  }
}

int reportFailure(const std::exception& error, const Context& context) {
  // Stopped by Ctrl-C: said as such, with the shell's status of an interrupted command.
  if (dynamic_cast<const JobStopped*>(&error)) {
    std::cerr << (context.language == Language::it ? "Interrotto: nessun file scritto." : "Interrupted: no file written.")
              << "\n";
    return 130;
  }
  std::cerr << errorMessage(error, context.language) << "\n";
  return 1;
}

// Status 2 marks a wrong command line, apart from the 1 that reportFailure gives for a failed job,
// so a script can tell them apart.
int usageError(const std::string& message) {
  std::cerr << "tarvela-cli: " << message << "\n";
  return 2;
}

}  // namespace tarvela::cli
