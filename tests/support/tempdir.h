// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnfel2-XXXXXX").string();
    // mkdtemp replaces the six Xs in the buffer with unique characters and creates that folder, so
    // two tests never share one; the path is copied out of the buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  const std::filesystem::path &path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string &fName) {
  std::ifstream in(fName, std::ios::binary);
  std::ostringstream s;
  // Streaming the whole buffer reads the file in one step; binary mode keeps line ends unchanged.
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string &fName, const std::string &bytes) {
  std::ofstream out(fName, std::ios::binary);
  out << bytes;
}
