// The MD5 fingerprint of a project file's contents, by which the project notices files
// that changed while it was closed.
#include "atomicfile.h"
#include "project_private.h"

#include <glib.h>

std::string FileMD5(const std::string& path) {
  std::string contents;
  if (!ReadWholeFile(path, contents)) return "";
  gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(contents.data()),
                                              contents.size());
  std::string text = digest;
  g_free(digest);
  return text;
}
