// Saves over files that others, links or the system protect, against real folders, ACLs and
// attributes: a save changes the content and nothing else about the file the user left. Rows that
// need a second user run as uid 65534 in a forked child when the tests run as root; without root
// they run as the test's own user, and what needs another owner is skipped with the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "shell/facilities/fs/atomic_file_write.hpp"
#include "file_text.hpp"

namespace vyr::shell {
namespace {

namespace fs = std::filesystem;
using testing::file_text;
using testing::put_file;

constexpr uid_t kOther = 65534;  // nobody: the saving user when the tests run as root
const bool kRoot = ::geteuid() == 0;
// Without root the saver is the test's own user, so rows owned by `kSaver` run in both setups.
// Rows whose owner or group differs from the saver's go through skipped_without_root().
const uid_t kSaver = kRoot ? kOther : ::geteuid();
const gid_t kSaverGroup = kRoot ? kOther : ::getegid();

using Writer = std::optional<std::string> (*)(int, const std::string&, std::string_view, const fs::path&,
                                             const fs::path&);
struct WriterKind {
  const char* name;
  Writer write;
};
// Both kinds of temporary file: unnamed and, as on file systems without those, named.
const WriterKind kKinds[] = {{"unnamed", write_file_atomically_at}, {"named", write_file_atomically_named_at}};

// The program's private folder for copies of old texts: beside the test's folder, the saver's own.
fs::path private_copies_for(const fs::path& file) { return file.parent_path().parent_path() / "state" / "save-copies"; }

// Saves with the rights of the calling process and answers nullopt for success or the reason as
// text. The writer gets the folder as an open descriptor plus the bare file name, and the full
// path beside them. Call it directly to save as the test's own user, through saved_as_saver() to
// save as the second one.
std::optional<std::string> save(const fs::path& file, std::string_view bytes, Writer write = write_file_atomically_at) {
  const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return "cannot open the folder";
  auto error = write(folder, file.filename().string(), bytes, file, private_copies_for(file));
  ::close(folder);
  return error;
}

// Runs `call` as the saving user: in a child that dropped to uid 65534 when the tests run as
// root. Its answer comes back through a pipe; a child that dies reports how.
std::string as_saver(const std::function<std::string()>& call) {
  // Here the call shares the test process, so a crash in it ends the test run instead of coming
  // back as an answer.
  if (!kRoot) return call();
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    // The order matters: setgroups() and setgid() need the privilege that setuid() gives away, so
    // after it they would fail. The && chain means `call` runs only once all three have succeeded,
    // never with part of root's rights left.
    std::string answer = ::setgroups(0, nullptr) == 0 && ::setgid(kOther) == 0 && ::setuid(kOther) == 0
                             ? call()
                             : "(cannot drop to uid 65534)";
    (void)!::write(pipe_fds[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  char buffer[4096];
  // Read to the end before waiting: a child whose answer outgrows the pipe blocks in write() until
  // somebody reads, and waiting first would then hang both. The loop ends when the last write end
  // is closed, which is why the parent has closed its own copy by now.
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(got));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Tested before the answer is used, because a child that was killed leaves an empty string, and
  // an empty string means "saved" to the callers.
  if (!WIFEXITED(status)) return "(the saving child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
  return answer;
}

// Only bytes cross the pipe, so nullopt becomes "" here: an empty answer is a success and anything
// else is the reason for the failure. Tests that call save() directly compare with nullopt
// instead.
std::string saved_as_saver(const fs::path& file, std::string_view bytes, Writer write = write_file_atomically_at) {
  return as_saver([&] { return save(file, bytes, write).value_or(""); });
}

// A POSIX access ACL as the kernel stores it in "system.posix_acl_access".
struct AclEntry {
  // Two 16-bit fields and one 32-bit field make 8 bytes for each entry. Entries for the owner, the
  // owning group, the mask and the rest name nobody and keep the default `id`; the `kUser` entries
  // below give a uid.
  std::uint16_t tag;
  std::uint16_t perm;
  std::uint32_t id = 0xFFFFFFFF;
};
// `kOtherEntry` is the tag for everybody not matched by another entry and has nothing to do with
// the uid `kOther`; some of the lists below use both.
enum : std::uint16_t { kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOtherEntry = 0x20 };
// The kernel checks the list when it is set: the entries must stand in the order owner, named
// users, owning group, mask, others, and a named user requires a mask. A new list that breaks this
// makes setxattr() fail with EINVAL.
std::string acl(std::initializer_list<AclEntry> entries) {
  std::string value;
  // Appends the number's own bytes at exactly its width, so the type of the argument decides the
  // layout: a plain int in place of a 16-bit field would shift everything after it. A 32-bit
  // version comes first, then the entries, so five entries give 4 + 5 * 8 = 44 bytes.
  auto put = [&](auto number) { value.append(reinterpret_cast<const char*>(&number), sizeof number); };
  put(std::uint32_t{2});
  for (const AclEntry& entry : entries) put(entry.tag), put(entry.perm), put(entry.id);
  return value;
}
// 0600, group::---, user:65534:r-- (ls shows 0640: the group bits are the mask).
const std::string kPrivateAcl =
    acl({{kUserObj, 6}, {kUser, 4, kOther}, {kGroupObj, 0}, {kMask, 4}, {kOtherEntry, 0}});
// Owner rw, user:<saver>:rw-, nothing for the rest: writable by the saver through the ACL only.
const std::string kSaverWritesAcl =
    acl({{kUserObj, 6}, {kUser, 6, kSaver}, {kGroupObj, 0}, {kMask, 6}, {kOtherEntry, 0}});
// Every other user writes, the saver only reads.
const std::string kSaverReadsAcl =
    acl({{kUserObj, 6}, {kUser, 4, kSaver}, {kGroupObj, 6}, {kMask, 6}, {kOtherEntry, 6}});

// Collects the listed extended attributes, an access ACL included where the file system lists it,
// so that comparing two of these maps covers ACLs and user.* values together.
std::map<std::string, std::string> attributes(const fs::path& file) {
  std::map<std::string, std::string> out;
  char names[4096];
  ssize_t size = ::llistxattr(file.c_str(), names, sizeof names);
  // The list is a run of names, each ended by a NUL, so a step is the name's length plus one:
  // "user.origin" takes 11 + 1 = 12 bytes. If listing fails, `size` is -1, the loop does not start
  // and the map is empty.
  for (ssize_t at = 0; at < size;) {
    const std::string name(names + at);
    at += static_cast<ssize_t>(name.size()) + 1;
    char value[4096];
    ssize_t length = ::lgetxattr(file.c_str(), name.c_str(), value, sizeof value);
    // The value is built from its length, not as a C string, so one with a NUL inside, such as
    // "y\0es", keeps its 4 bytes. A value that cannot be read is recorded as empty under its name.
    out[name] = std::string(value, static_cast<size_t>(std::max<ssize_t>(length, 0)));
  }
  return out;
}

// Device and inode tell the two ways of saving apart: they stay the same when a file is written in
// place, and the inode changes when a new file is renamed over it. Tests that expect a replacement
// therefore compare mode, owner and group one by one, and not the whole struct.
struct Identity {
  dev_t device;
  ino_t inode;
  uid_t owner;
  gid_t group;
  mode_t mode;
  nlink_t links;
  bool operator==(const Identity&) const = default;
};
Identity identity(const fs::path& file) {
  struct stat info {};
  ::lstat(file.c_str(), &info);
  // The mask drops the file type and keeps setuid, setgid and sticky beside the permissions:
  // 0106755 for a regular file becomes 06755. lstat() describes a symbolic link itself, not its
  // target.
  return {info.st_dev, info.st_ino, info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777), info.st_nlink};
}
// gtest uses this to print a mismatch. The mode is shown in octal, and the stream goes back to
// decimal so that the link count and whatever is printed later are not octal too.
std::ostream& operator<<(std::ostream& out, const Identity& id) {
  return out << "inode " << id.inode << " owner " << id.owner << ":" << id.group << " mode 0" << std::oct << id.mode
             << std::dec << " links " << id.links;
}

// A folder the saving user owns (and so may rename in), removed with everything below it.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vyr-protect-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in `pattern`, hence the local, writable
    // string. It makes the folder with mode 0700, which would keep a second user out.
    root_ = fs::path(::mkdtemp(pattern.data()));
    ::chmod(root_.c_str(), 0755);  // the saving user reaches its own folder below
    path = root_ / "docs";
    fs::create_directory(path);
    fs::create_directory(root_ / "state");
    if (::chown(path.c_str(), kSaver, kSaverGroup) != 0 || ::chown((root_ / "state").c_str(), kSaver, kSaverGroup) != 0) {
      ADD_FAILURE() << "cannot give the folders to the saver";
    }
    // Only the path is set; the folder itself is not created here. Its parent belongs to the
    // saver, who may therefore create it during a save.
    copies = root_ / "state" / "save-copies";
  }
  // The forked children leave through _exit(), which runs no destructors, so the tree is removed
  // by the parent alone and not while the test still looks at it.
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // A copy would remove the same tree a second time, possibly while the first object is still in
  // use.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // A file of `owner`:`group` with `mode`, and an ACL when one is given.
  fs::path put(const std::string& name, std::string_view text, mode_t mode, uid_t owner = kSaver,
               gid_t group = kSaverGroup, const std::string& access_acl = {}) const {
    const fs::path file = path / name;
    std::ofstream(file, std::ios::binary) << text;
    // Owner first, then mode, then ACL. chown() may clear setuid and setgid, so the 06755 of a
    // test would be lost if it came after chmod(), and chmod() on a file with an ACL rewrites the
    // ACL's mask.
    EXPECT_EQ(::chown(file.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(file.c_str(), mode), 0);
    // Setting an ACL changes the mode as well: a 0600 file given `kSaverWritesAcl` shows 0660,
    // since the group bits then stand for the mask. Tests take identity() after put() and do not
    // rely on the `mode` they passed.
    if (!access_acl.empty()) {
      EXPECT_EQ(::setxattr(file.c_str(), "system.posix_acl_access", access_acl.data(), access_acl.size(), 0), 0)
          << std::strerror(errno);
    }
    return file;
  }
  std::set<std::string> entries() const {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(path)) out.insert(entry.path().filename().string());
    return out;
  }

  // What the private folder for copies holds (nothing once every save is over).
  std::set<std::string> kept_copies() const {
    std::set<std::string> out;
    std::error_code ignored;
    // With an error code, a folder that does not exist gives an empty range instead of an
    // exception, so "never created" and "emptied again" both come out as an empty set.
    for (const auto& entry : fs::directory_iterator(copies, ignored)) out.insert(entry.path().filename().string());
    return out;
  }

  fs::path path;
  fs::path copies;

 private:
  fs::path root_;
};


// True means the caller should leave the row out. The reason is printed and not given to
// GTEST_SKIP, which would mark the whole test as skipped although its other rows ran.
bool skipped_without_root(const char* what) {
  if (kRoot) return false;
  std::cout << "[ SKIPPED  ] " << what << ": a file of another owner or group needs root\n";
  return true;
}

void read_only_files_are_refused() {
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    std::string access_acl;
  };
  // In the second row the ordinary bits would allow the write. The kernel takes the entry naming
  // the user before it looks at the group or the rest, so the saver gets 4 (read) under the mask
  // 6, although the owning group, which is the saver's own, and everybody else have 6.
  const Case cases[] = {
      {"mode 0444", 0444, kSaver, {}},
      {"writable by all but the saver, whom an ACL lets only read", 0666, 0, kSaverReadsAcl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != kSaver && skipped_without_root(c.what)) continue;
    Folder folder;
    const fs::path file = folder.put("plan.vyr", "the old plan", c.mode, c.owner, kSaverGroup, c.access_acl);
    const Identity before = identity(file);
    const auto attributes_before = attributes(file);

    // The saver owns the folder and could rename a new file over this one, since a rename asks for
    // rights on the folder, not on the file. The refusal therefore has to come from a check of the
    // file itself.
    EXPECT_EQ(saved_as_saver(file, "a new plan"), "cannot open " + file.string() + " for writing: Permission denied");

    EXPECT_EQ(file_text(file), "the old plan");
    EXPECT_EQ(identity(file), before);
    EXPECT_EQ(attributes(file), attributes_before);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"plan.vyr"}) << "no temporary file stays";
  }
}

void acl_and_attributes_are_kept() {
  struct Case {
    const char* what;
    std::string access_acl;
    std::map<std::string, std::string> user_attributes;
    std::string folder_default_acl;
  };
  const Case cases[] = {
      {"0600, group::---, user:65534:r--", kPrivateAcl, {}, {}},
      {"user.* attributes", {}, {{"user.origin", "drawn here"}, {"user.reviewed", std::string("y\0es", 4)}}, {}},
      {"an ACL and user.* attributes", kPrivateAcl, {{"user.origin", "drawn here"}}, {}},
      // What the folder would give a new file is not what this file had.
      {"no ACL, in a folder whose default ACL lets 65534 write", {}, {},
       acl({{kUserObj, 7}, {kUser, 6, kOther}, {kGroupObj, 5}, {kMask, 7}, {kOtherEntry, 5}})},
  };
  for (const WriterKind& kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
      Folder folder;
      const fs::path file = folder.put("flow.vyr", "old", 0600, ::geteuid(), ::getegid(), c.access_acl);
      for (const auto& [name, value] : c.user_attributes) {
        ASSERT_EQ(::setxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0), 0) << std::strerror(errno);
      }
      // Set only after the file exists, because a default ACL is passed on when a file is created:
      // the document does not inherit it, but a temporary file made during the save does.
      if (!c.folder_default_acl.empty()) {
        const auto& value = c.folder_default_acl;
        ASSERT_EQ(::setxattr(folder.path.c_str(), "system.posix_acl_default", value.data(), value.size(), 0), 0);
      }
      const Identity before = identity(file);
      const auto attributes_before = attributes(file);

      EXPECT_EQ(save(file, "new content", kind.write), std::nullopt);

      EXPECT_EQ(file_text(file), "new content");
      // Also the check for the row with the default ACL: an inherited entry left on the new file
      // would show up here as an additional attribute.
      EXPECT_EQ(attributes(file), attributes_before);
      const Identity after = identity(file);
      EXPECT_EQ(after.mode, before.mode);
      EXPECT_EQ(after.owner, before.owner);
      EXPECT_EQ(after.group, before.group);
      EXPECT_NE(after.inode, before.inode) << "a file whose protection a new one can carry is replaced atomically";
      EXPECT_EQ(folder.entries(), std::set<std::string>{"flow.vyr"});
    }
  }
}

void owner_group_and_links_are_kept() {
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    gid_t group;
    std::string access_acl;
    bool second_link;
    const char* text;
    bool folder_read_only = false;
  };
  const Case cases[] = {
      {"another owner's file that the saver may write", 0666, 0, 0, {}, false, "new text, longer than the old"},
      {"another owner's file that an ACL lets the saver write", 0600, 0, 0, kSaverWritesAcl, false, "new"},
      {"the saver's file in a group the saver is not in", 0664, kSaver, 0, {}, false, "new text, longer than the old"},
      {"two hard links, a shorter text", 0644, kSaver, kSaverGroup, {}, true, "new"},
      {"two hard links, a longer text", 0644, kSaver, kSaverGroup, {}, true, "new text, longer than the old"},
      // No temporary file can be made beside it: the file itself is still the user's to write.
      {"a writable file in a folder the saver may not write", 0644, kSaver, kSaverGroup, {}, false, "new", true},
  };
  for (const WriterKind& kind : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
      // Giving a file to another user needs root, and so does giving it to a group one is not in,
      // hence the test on both.
      if ((c.owner != kSaver || c.group != kSaverGroup) && skipped_without_root(c.what)) continue;
      Folder folder;
      const fs::path file = folder.put("shared.vyr", "the old document", c.mode, c.owner, c.group, c.access_acl);
      ::setxattr(file.c_str(), "user.origin", "kept", 4, 0);
      std::set<std::string> names{"shared.vyr"};
      if (c.second_link) {
        fs::create_hard_link(file, folder.path / "elsewhere.vyr");
        names.insert("elsewhere.vyr");
      }
      // Last of the preparations: without root, the file and its second link could no longer be
      // created once the folder is read-only.
      if (c.folder_read_only) ::chmod(folder.path.c_str(), 0555);
      const Identity before = identity(file);
      const auto attributes_before = attributes(file);

      EXPECT_EQ(saved_as_saver(file, c.text, kind.write), "");

      // Equal inode and link count prove that the file was written in place and that the other
      // name still leads to it.
      EXPECT_EQ(identity(file), before) << "the same file, the same owner";
      EXPECT_EQ(attributes(file), attributes_before);
      // The shorter text shows whether the file is cut to its new length: writing "new" over "the
      // old document" without that would leave "new old document".
      for (const std::string& name : names) EXPECT_EQ(file_text(folder.path / name), c.text) << name;
      EXPECT_EQ(folder.entries(), names) << "no temporary file or copy stays";
      EXPECT_EQ(folder.kept_copies(), std::set<std::string>{});
      ::chmod(folder.path.c_str(), 0755);  // so that the folder can go again
    }
  }
}

void another_users_file_in_a_shared_folder() {
  if (skipped_without_root("files of a third user in a shared folder")) return;
  constexpr uid_t kThird = 12345;  // neither the saver (65534) nor the folder's owner (root)
  struct Case {
    const char* what;
    mode_t folder_mode;
    uid_t file_owner;
    bool refused;
  };
  // The save is refused when the folder is sticky and writable by all and the file belongs neither
  // to the saver nor to the folder's owner. The later rows each change one part of this: the
  // file's owner is the folder's, the owner is the saver, or the sticky bit is missing.
  const Case cases[] = {
      {"a third user's file in a world-writable sticky folder", 01777, kThird, true},
      {"the folder owner's file there", 01777, 0, false},
      {"the saver's own file there", 01777, kSaver, false},
      {"a third user's file in a world-writable folder without the sticky bit", 0777, kThird, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    // Folder gave this folder to the saver; root has to own it here, or the second row would not
    // be about the folder owner's file.
    ASSERT_EQ(::chown(folder.path.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(folder.path.c_str(), c.folder_mode), 0);
    // Writable by everyone: only the rule keeps the document out of it.
    const fs::path file = folder.put("picked.vyr", "theirs", 0666, c.file_owner, c.file_owner);
    const Identity before = identity(file);

    const std::string answer = saved_as_saver(file, "the document");

    if (c.refused) {
      EXPECT_EQ(answer, "cannot open " + file.string() + " for writing: another user's file in a world-writable sticky folder");
      EXPECT_EQ(file_text(file), "theirs") << "nothing is written into it";
      EXPECT_EQ(identity(file), before);
    } else {
      EXPECT_EQ(answer, "");
      EXPECT_EQ(file_text(file), "the document");
    }
    EXPECT_EQ(folder.entries(), std::set<std::string>{"picked.vyr"});
  }
}

void setuid_and_setgid_are_dropped() {
  struct Case {
    const char* what;
    bool second_link;
  };
  const Case cases[] = {{"replaced", false}, {"written in place beside a hard link", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    // The file belongs to the test's own user and is saved without changing to another. For an
    // ordinary user the kernel clears these bits on a write, but not for root, so under root the
    // in-place row depends on the save clearing them.
    const fs::path file = folder.put("tool.vyr", "old", 06755, ::geteuid(), ::getegid());
    if (c.second_link) fs::create_hard_link(file, folder.path / "link.vyr");

    EXPECT_EQ(save(file, "new"), std::nullopt);

    EXPECT_EQ(file_text(file), "new");
    EXPECT_EQ(identity(file).mode, 0755u);
  }
}

// Ends the calling process with SIGSYS as soon as anything in it calls umask().
void forbid_umask_calls() {
  // Loads the number of the system call and compares it with umask's. On a match the jump skips 0
  // instructions and reaches the kill; otherwise it skips 1 and reaches the allow.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_umask, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // A process without privileges may install a filter only after it has given up gaining new ones,
  // so the first prctl() has to precede the second.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    ::_exit(2);
  }
}

void new_files_take_the_umask_without_changing_it() {
  Folder folder;
  // The umask belongs to the whole process and the filter cannot be taken off again, so both stay
  // in a child and the other tests are not affected.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::umask(027);
    // Comes after the child's own umask(), which would otherwise end it, and before the threads
    // start, because a new thread inherits the filter while one already running would not have it.
    forbid_umask_calls();
    // Two saves of new files at the same moment, of both kinds, again and again.
    std::atomic<bool> all_saved{true};
    auto saver = [&](const WriterKind& kind) {
      for (int round = 0; round < 50; ++round) {
        const fs::path file = folder.path / (std::string(kind.name) + std::to_string(round) + ".vyr");
        // save() converts to true when it returns an error. The expected mode is 0666 without the
        // bits of 027, which is 0640. The file names carry the kind, so the two threads share the
        // folder but not a file.
        if (save(file, "fresh", kind.write) || identity(file).mode != 0640) all_saved = false;
      }
    };
    std::thread first(saver, kKinds[0]), second(saver, kKinds[1]);
    first.join();
    second.join();
    ::_exit(all_saved ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) {
    ADD_FAILURE() << "a save changed the process's umask (ended by signal " << WTERMSIG(status) << ")";
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a new file did not get 0666 under the umask 027";
  }
}

void long_names_save_again() {
  // 125 two-byte letters (é): a shortened copy of the name must not end inside one.
  std::string accented;
  for (int letter = 0; letter < 125; ++letter) accented += "\xc3\xa9";
  // The names have 248, 255 and 250 + 4 = 254 bytes. Linux file systems commonly allow 255, so a
  // temporary name that simply adds something to the whole name soon becomes too long.
  const std::string names[] = {std::string(244, 'a') + ".vyr", std::string(251, 'b') + ".vyr", accented + ".vyr"};
  for (const WriterKind& kind : kKinds) {
    for (const std::string& name : names) {
      SCOPED_TRACE(std::string(kind.name) + ": a name of " + std::to_string(name.size()) + " bytes");
      Folder folder;
      const fs::path file = folder.path / name;
      EXPECT_EQ(save(file, "first", kind.write), std::nullopt);
      // The first save creates the file; this one goes over an existing file under the same long
      // name.
      EXPECT_EQ(save(file, "second", kind.write), std::nullopt);
      EXPECT_EQ(file_text(file), "second");
      EXPECT_EQ(folder.entries(), std::set<std::string>{name});
    }
  }
}

TEST(SaveProtection, ASaveChangesTheContentAndNothingElse) {
  struct Row {
    const char* what;
    void (*run)();
  };
  const Row rows[] = {
      {"a file the user may not write", read_only_files_are_refused},
      {"a file with an ACL or extended attributes", acl_and_attributes_are_kept},
      {"a file of another owner or group, with several hard links, in a folder the user may not write",
       owner_group_and_links_are_kept},
      {"another user's file in a shared sticky folder", another_users_file_in_a_shared_folder},
      {"a file with setuid and setgid bits", setuid_and_setgid_are_dropped},
      {"new files saved at the same moment", new_files_take_the_umask_without_changing_it},
      {"names of 248 to 255 bytes", long_names_save_again},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // An ASSERT that fails inside a row returns from that row's function only, so the remaining
    // rows still run.
    row.run();
  }
}

}  // namespace
}  // namespace vyr::shell
