# Build settings shared by the About window, the desktop entry, the AppStream metadata and the
# package.
set(KVARILAN_DEVELOPER_NAME "Kvarilan Project" CACHE STRING "Developer named in the About window")
set(KVARILAN_WEB_ADDRESS "http://kvarilan.example.org/" CACHE STRING "Developer's web page")
set(KVARILAN_EMAIL "kvarilan@example.org" CACHE STRING "Developer's e-mail address")
set(KVARILAN_APP_ID "org.example.Kvarilan" CACHE STRING
    "Reverse-DNS application id: names the desktop entry, the icon and the AppStream component")

# The day PROJECT_VERSION was released: change the two together, with a new entry at the top of
# desktop/changelog.in.
set(KVARILAN_RELEASE_DATE "2026-12-15")

if(NOT KVARILAN_APP_ID MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_-]*)+$")
    message(FATAL_ERROR "KVARILAN_APP_ID \"${KVARILAN_APP_ID}\" is not a reverse-DNS name")
endif()
