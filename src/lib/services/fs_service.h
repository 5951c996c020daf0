#pragma once
// The file service ("fs"): folder listing, file status, remove, rename, make folder, read and write text.
// Every path passes the path rules and the command's scope before anything is touched. Error texts name a file
// of the data folder relative to it, never by its place on the disk.

#include <filesystem>
#include <memory>

#include "common/atomic_file.h"
#include "lib/bridge/dispatch.h"
#include "lib/grant/path_scope.h"

namespace velora_crm_lib::services {

struct fs_environment {
  std::filesystem::path app_data;                       // as configured; made canonical at each call
  std::shared_ptr<grant::picked_paths> picked;          // shared with the dialog service
  files::write_seam writes = files::real_write_seam();  // a test's stand-in fails writes like a full disk
};

// Commands and arguments (relative paths are relative to the application-data folder). The grant resolves the
// folders on the way; the entry's own name is then reached through its folder's descriptor and never followed.
// Something other than a plain file (a link, FIFO, folder, socket or device) where a file is read, written,
// appended to, removed or renamed is refused with "not a plain file: <name>", and a link or file where a folder is
// listed or made with "not a folder: <name>".
//   read_dir {path} → [{name, isFile, isDirectory, isSymlink}] sorted by name
//   stat {path} → {isFile, isDirectory, isSymlink, size, mtime, atime} of the entry itself (times in ms since
//                                     the epoch)
//   remove {path}                     a plain file
//   rename {oldPath, newPath}         both paths must be allowed; the folders are flushed after it. An entry that is
//                                     not a plain file may be moved (itself) only to a name the scope marks
//                                     "setAside": true, and only when nothing stands there yet
//   mkdir {path, recursive?}          recursive also makes the parents and accepts an existing folder
//   read_text_file {path, limit?, records?} → text  UTF-8; invalid sequences become U+FFFD. A file larger than `limit`
//                                     bytes (a whole number up to 1 GiB, the default) is refused unread; a FIFO
//                                     never holds the read. With records, a file that is one JSON object (UTF-8,
//                                     no deeper than 64 brackets) comes as {records: that object, tag: the store's
//                                     tag of its text}, so the page parses it once; any other file as its text
//   write_text_file {path, data, append?}  replaces the whole file through a temporary file in its folder; with
//                                     append, adds data at the end of the file instead (made if missing), flushed
//                                     to disk, for the paths the scope marks for appending only and never past
//                                     1 GiB. A file of the data folder with a second name (a hard link) is
//                                     refused; one written is 0600 afterwards. A file the user picked elsewhere is
//                                     written where a link there leads
void register_fs_service(bridge::command_router& router, fs_environment env);

}  // namespace velora_crm_lib::services
