/*
 * Gives the link constants the values that the build passes in as macros.
 */
#include "frontends/qt/product_links.h"

namespace nq {

const char* const updateCheckUrl = NUMQUILL_UPDATE_CHECK_URL;
const char* const webSiteUrl = NUMQUILL_WEB_SITE_URL;
const char* const feedbackAddress = NUMQUILL_FEEDBACK_ADDRESS;

}  // namespace nq
