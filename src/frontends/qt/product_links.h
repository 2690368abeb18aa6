#pragma once

namespace nq {

// Where the program looks for news and where users write to; chosen when the
// program is built (CMake cache variables NUMQUILL_UPDATE_CHECK_URL,
// NUMQUILL_WEB_SITE_URL and NUMQUILL_FEEDBACK_ADDRESS).

// The text file on the update server holding the newest published version.
extern const char* const updateCheckUrl;
// The product's web site, offered when a newer version exists.
extern const char* const webSiteUrl;
// The address bug reports and feedback go to.
extern const char* const feedbackAddress;

}  // namespace nq
