# The Debian package: `cmake --build build --target package` makes
# quillomat_<version>_amd64.deb with everything `cmake --install` puts under /usr except the
# benchmarks (their own install component). dpkg-shlibdeps finds the libraries the programs link;
# the FFmpeg libraries are opened at run time (media/FFmpegLibrary.cpp), so they are named here
# by hand, by the ABI of the headers the program was built with, as are Qt's plugins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillomat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillomat Pro 4 developers <developers@quillomat.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn pictures into pictures made of characters")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillomat Pro 4 lays the letters of a text row by row over a picture, each one
coloured and sized after the patch of picture beneath it, so that from close by
you read the text and from a step back you see the picture. It also makes ASCII
and block art, word art, text art and painting with characters, and converts
movies frame by frame.
.
This package holds the desktop program QuillomatPro4 and the command line
quillomat, which runs the same modes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# libavformat59 for libavformat.so.59, and so on: Debian names each library's package after its
# soname.
set(QUILL_RUNTIME_DEPENDS)
foreach(library IN ITEMS libavformat libavcodec libavutil libswscale libswresample)
  set(version ${FFMPEG_MEDIA_${library}_VERSION})
  if(NOT version)
    message(FATAL_ERROR "the version of ${library} is unknown (media/ looks it up with pkg-config)")
  endif()
  string(REGEX MATCH "^[0-9]+" major ${version})
  list(APPEND QUILL_RUNTIME_DEPENDS ${library}${major})
endforeach()
# Qt's WebP and TIFF readers (a plugin; the X11 and offscreen platforms come with libqt6gui6).
# Recommended: the faces that stand in for the built-in font names, and Wayland's platform.
list(APPEND QUILL_RUNTIME_DEPENDS qt6-image-formats-plugins)
list(JOIN QUILL_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core, fonts-urw-base35, \
fonts-comic-neue, fonts-ebgaramond, fonts-freefont-ttf, fonts-cantarell, fonts-open-sans")
if(QUILL_BUILD_GUI)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", qt6-wayland")
endif()
include(CPack)
