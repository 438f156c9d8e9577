// Writes small zip archives for the image tests, including the hostile kinds an archive from
// outside may be: names that climb out, absolute names, links.
#pragma once
#include <minizip/zip.h>
#include <sys/stat.h>

#include <string>
#include <vector>

struct ZipItem {
  std::string name;
  std::string data;
  unsigned mode = S_IFREG | 0644;  // Unix mode kept in the external attributes
};

inline bool writeZip(const std::string& path, const std::vector<ZipItem>& items) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const ZipItem& item : items) {
    zip_fileinfo info{};
    info.external_fa = static_cast<uLong>(item.mode) << 16;
    const uLong madeByUnix = (3 << 8) | 20;
    ok = ok && zipOpenNewFileInZip4_64(zf, item.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                       nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8,
                                       Z_DEFAULT_STRATEGY, nullptr, 0, madeByUnix, 0, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, item.data.data(), static_cast<unsigned>(item.data.size())) ==
                   ZIP_OK;
    ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}
