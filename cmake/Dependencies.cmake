# Every dependency is a Debian package installed by scripts/setup.sh.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Only what the code uses: each further wx library drags its own dependencies (webview brings
# WebKitGTK and GStreamer) into every program, costing link time and every test process's start.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
include(${wxWidgets_USE_FILE})

# SQLCipher must come before anything that drags in the system libsqlite3.
pkg_check_modules(SQLCIPHER REQUIRED IMPORTED_TARGET sqlcipher)
pkg_check_modules(LOG4CPLUS REQUIRED IMPORTED_TARGET log4cplus)
pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
find_package(EXPAT REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(cpprestsdk REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS system)
find_package(GTest REQUIRED)
# The controls' platform layer reaches GTK below wxWidgets (wx's flags carry no GTK headers).
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
