/*
 * Sends read and write commands to the fs plugin the way a page does and compares the answers with
 * the files on disk. The plugin is granted one temporary home folder and everything below it,
 * while a sibling folder stays outside until a simulated file drop admits it. Writes arrive as raw
 * bytes with the path in a header, or as JSON with the data as text or a byte list; reads come
 * back as raw bytes in base64. Refusals and malformed calls are compared by their exact error
 * text.
 */
#include "shell/facilities/fs/fs_plugin.hpp"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "test_app.hpp"
#include "file_text.hpp"

using namespace vyr::shell;
using namespace vyr::shell::testing;
namespace fs = std::filesystem;

namespace {

// Given a home folder admitted with everything below it, and a folder outside it.
class FsPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vyr-fs-plugin-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    home_ = root_ / "home";
    outside_ = root_ / "outside";
    fs::create_directories(home_ / "Documents");
    fs::create_directories(outside_ / "nested");
    std::string admitted = home_.string();
    std::vector<std::unique_ptr<Plugin>> plugins;
    // The lambda holds its own copy of the home path because it is called after SetUp has
    // returned. The scope needs both patterns: the folder itself and everything below it.
    plugins.push_back(std::make_unique<FsPlugin>([admitted](AppHandle&, const Invocation&) {
      return vyr::context::GrantedFsScope{{{admitted}, {admitted + "/**"}}, {}};
    }));
    app_ = make_test_app(std::move(plugins));
    // The plugin list was moved into the app, so this pointer owns nothing and is used only while
    // app_ lives.
    plugin_ = app_.handle().find_plugin("fs");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The invocation carries the full command name with its plugin prefix, while handle_command
  // takes the bare name.
  InvokeAnswer read(const fs::path& path) {
    Answer answer;
    std::string command = "plugin:fs|read_text_file";
    plugin_->handle_command(app_.handle(), "read_text_file", json_call(command, "main", {{"path", path.string()}}, answer));
    return answer.wait();
  }
  // The header is sent as given, so callers must percent-encode the path first.
  InvokeAnswer write_raw(const std::string& header, const std::string& bytes) {
    Answer answer;
    plugin_->handle_command(app_.handle(), "write_text_file",
                            raw_call("plugin:fs|write_text_file", "main", bytes, {{"path", header}}, answer));
    return answer.wait();
  }
  // What the page's encodeURIComponent makes of the path.
  static std::string encode_uri_component(const std::string& text) {
    // These marks and the alphanumerics stay as they are; other bytes become a percent sign and
    // two hex digits. A slash is 0x2F: the high half gives 2 and the low half 15, so "%2F". A
    // character of two UTF-8 bytes becomes two escapes.
    static const std::string kept = "-_.!~*'()";
    std::string encoded;
    for (unsigned char c : text) {
      if (std::isalnum(c) || kept.find(static_cast<char>(c)) != std::string::npos) {
        encoded.push_back(static_cast<char>(c));
      } else {
        static const char* digits = "0123456789ABCDEF";
        encoded += {'%', digits[c >> 4], digits[c & 15]};
      }
    }
    return encoded;
  }
  // What a read answered: the file's bytes, sent raw (base64 on the wire); "not raw" otherwise.
  static std::string bytes_of(const InvokeAnswer& answer) {
    // Failures come back as text instead of stopping the test, so a failed comparison prints the
    // payload that was received.
    if (!answer.ok || !answer.raw || !answer.payload.is_string()) return "not raw: " + answer.payload.dump();
    const std::string& text = answer.payload.get_ref<const std::string&>();
    // Base64 turns 3 bytes into 4 characters, so the decoded bytes fit in the length of the text;
    // the surplus is cut off once the real length is known.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    // With no characters to ignore and no end pointer, decoding fails unless the whole text is
    // valid base64.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
      return "not base64: " + text;
    }
    bytes.resize(length);
    return bytes;
  }

  fs::path root_, home_, outside_;
  TestApp app_;
  Plugin* plugin_ = nullptr;
};

TEST_F(FsPluginTest, WritesRawBytesAndReadsThemBackUnchanged) {
  // The space and the "#" have to travel as "%20" and "%23", so the plugin must decode the header
  // to reach this file.
  fs::path file = home_ / "Documents" / "my plan #1.vyr";
  // The content starts with a UTF-8 byte order mark, which a conversion to text on the way could
  // drop.
  InvokeAnswer written = write_raw(encode_uri_component(file.string()),
                                   "\xEF\xBB\xBF<definitions name=\"\xC3\xA4\"/>");
  ASSERT_TRUE(written.ok) << written.payload;
  EXPECT_TRUE(written.payload.is_null());
  EXPECT_EQ(file_text(file), "\xEF\xBB\xBF<definitions name=\"\xC3\xA4\"/>") << "the bytes land as sent";

  InvokeAnswer read_back = read(file);
  ASSERT_TRUE(read_back.ok) << read_back.payload;
  EXPECT_EQ(bytes_of(read_back), std::string("\xEF\xBB\xBF<definitions name=\"\xC3\xA4\"/>")) << "the page decodes them";

  // The literal is split because "c" is a hex digit and would be read as part of the escape. 0xE2
  // followed by "c" is not valid UTF-8.
  std::ofstream(home_ / "latin1.vyr", std::ios::binary) << "<x a=\"T\xE2" "che\"/>";
  EXPECT_EQ(bytes_of(read(home_ / "latin1.vyr")), std::string("<x a=\"T\xE2" "che\"/>")) << "bytes that are no UTF-8 as well";
}

TEST_F(FsPluginTest, WritesJsonTextOrByteLists) {
  // 97, 98 and 99 are the bytes of "abc", so both forms must produce the same file.
  for (const Json& data : {Json("abc"), Json::parse("[97,98,99]")}) {
    Answer answer;
    fs::path file = home_ / "flow.bpmn";
    plugin_->handle_command(app_.handle(), "write_text_file",
                            json_call("plugin:fs|write_text_file", "main", {{"path", file.string()}, {"data", data}}, answer));
    InvokeAnswer result = answer.wait();
    ASSERT_TRUE(result.ok) << result.payload;
    EXPECT_EQ(file_text(file), "abc");
  }
}

TEST_F(FsPluginTest, RefusesPathsOutsideTheScopeWithThePathAsSent) {
  fs::create_directory_symlink(outside_, home_ / "escape");
  std::ofstream(outside_ / "secret.txt") << "secret";
  // Covers parent steps, backslashes used as separators, a link leading outside for an existing
  // and a new file, and the parent of home. The last path begins with the same text as home, so a
  // plain prefix comparison would admit it.
  const std::string cases[] = {
      (outside_ / "secret.txt").string(),
      home_.string() + "/../outside/secret.txt",
      home_.string() + "/Documents\\..\\..\\outside/secret.txt",
      (home_ / "escape" / "secret.txt").string(),
      (home_ / "escape" / "new.vyr").string(),
      root_.string(),
      home_.string() + "-sibling/flow.vyr",
  };
  for (const std::string& path : cases) {
    InvokeAnswer refused_read = read(path);
    EXPECT_FALSE(refused_read.ok) << path;
    // The error repeats the path exactly as sent, without resolving links or "..", so it does not
    // reveal where a link leads.
    EXPECT_EQ(refused_read.payload, "forbidden path: " + path);

    Answer answer;
    plugin_->handle_command(app_.handle(), "write_text_file",
                            json_call("plugin:fs|write_text_file", "main", {{"path", path}, {"data", "x"}}, answer));
    InvokeAnswer refused_write = answer.wait();
    EXPECT_FALSE(refused_write.ok) << path;
    EXPECT_EQ(refused_write.payload, "forbidden path: " + path);
  }
  EXPECT_EQ(file_text(outside_ / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(outside_ / "new.vyr"));
}

TEST_F(FsPluginTest, DroppedFilesAndFoldersCanBeReadAfterwards) {
  std::ofstream(outside_ / "dropped.vyr") << "file";
  std::ofstream(outside_ / "nested" / "deep.vyr") << "deep";
  std::ofstream(root_ / "other.vyr") << "other";
  // Refused before the drop, so the later success can only come from the drop.
  ASSERT_FALSE(read(outside_ / "dropped.vyr").ok);

  // The drop lands on another window than the "main" one that reads, so the admission holds across
  // windows. It covers just this file: the nested one is still refused.
  app_.backend->host_->file_drop("window-w1", {outside_ / "dropped.vyr"});
  EXPECT_EQ(bytes_of(read(outside_ / "dropped.vyr")), "file");
  EXPECT_FALSE(read(outside_ / "nested" / "deep.vyr").ok);

  app_.backend->host_->file_drop("main", {outside_});
  EXPECT_EQ(bytes_of(read(outside_ / "nested" / "deep.vyr")), "deep") << "a dropped folder admits everything below it";
  EXPECT_FALSE(read(root_ / "other.vyr").ok);
}

TEST_F(FsPluginTest, RejectsMalformedCalls) {
  struct Case {
    const char* what;
    Invocation call;
    std::string error;
  };
  // Each call answers into its own object, and these must outlive the loop that waits on them.
  Answer a1, a2, a3, a4, a5, a6, a7;
  // "%2" lacks its second hex digit, and 256 is one more than a byte holds. The path "/x" in that
  // call is outside the scope, yet the error names the data: arguments are checked before the
  // path.
  Case cases[] = {
      {"read without path", json_call("plugin:fs|read_text_file", "main", Json::object(), a1),
       "invalid args `path` for command `read_text_file`: command read_text_file missing required key path"},
      {"raw write without header", raw_call("plugin:fs|write_text_file", "main", "x", {}, a2),
       "missing file path in the `path` header"},
      {"raw write with a broken escape", raw_call("plugin:fs|write_text_file", "main", "x", {{"path", "%2"}}, a3),
       "invalid file path in the `path` header: %2"},
      {"json write with numbers out of range",
       json_call("plugin:fs|write_text_file", "main", {{"path", "/x"}, {"data", Json::parse("[256]")}}, a4),
       "invalid args `data` for command `write_text_file`: expected a text or a list of bytes"},
      {"reading a missing file", json_call("plugin:fs|read_text_file", "main", {{"path", (home_ / "none.vyr").string()}}, a5),
       "failed to open file at path: " + (home_ / "none.vyr").string() + " with error: No such file or directory"},
      {"reading a folder", json_call("plugin:fs|read_text_file", "main", {{"path", home_.string()}}, a6),
       "failed to read file at path: " + home_.string() + ": it is a folder"},
      {"writing over a folder", json_call("plugin:fs|write_text_file", "main", {{"path", (home_ / "Documents").string()}, {"data", "x"}}, a7),
       "failed to write file at path: " + (home_ / "Documents").string() + ": it is a folder"},
  };
  // Must keep the order of the cases, since both arrays are read with the same index.
  Answer* answers[] = {&a1, &a2, &a3, &a4, &a5, &a6, &a7};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Takes the part after the bar: "plugin:fs|read_text_file" gives "read_text_file".
    std::string command = cases[i].call.command().substr(cases[i].call.command().find('|') + 1);
    // True means the command name is known, even when the answer is an error; an unknown name
    // returns false, as checked at the end.
    ASSERT_TRUE(plugin_->handle_command(app_.handle(), command, cases[i].call));
    InvokeAnswer result = answers[i]->wait();
    EXPECT_FALSE(result.ok) << cases[i].what;
    EXPECT_EQ(result.payload, cases[i].error) << cases[i].what;
  }
  Answer unknown;
  EXPECT_FALSE(plugin_->handle_command(app_.handle(), "read_file", json_call("plugin:fs|read_file", "main", {}, unknown)));
}

}  // namespace
