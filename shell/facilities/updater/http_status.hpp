#pragma once

namespace vyr::shell::updater {

// The standard reason phrase of an HTTP status code, "<unknown status code>" without one.
const char* reason_phrase(long status);

}  // namespace vyr::shell::updater
