# Where the program looks for news and where users write to: the same for every
# front end.
set(NUMQUILL_UPDATE_CHECK_URL "https://numquill.example.org/setup/lastver.txt" CACHE STRING
    "Address of the text file holding the newest published version (https, path /setup/lastver.txt)")
set(NUMQUILL_WEB_SITE_URL "https://numquill.example.org/" CACHE STRING
    "The product's web site, offered when a newer version is published")
set(NUMQUILL_FEEDBACK_ADDRESS "feedback@numquill.example.org" CACHE STRING
    "E-mail address for bug reports and feedback")
if(NOT NUMQUILL_UPDATE_CHECK_URL MATCHES "^https://[^/]+/setup/lastver\\.txt$")
  message(FATAL_ERROR "NUMQUILL_UPDATE_CHECK_URL must be an https:// address of /setup/lastver.txt, "
                      "not '${NUMQUILL_UPDATE_CHECK_URL}'")
endif()
