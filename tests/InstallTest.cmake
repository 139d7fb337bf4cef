# Installs the build into a temporary prefix, moves the prefix elsewhere and runs the installed
# quillomat there on the installed sample picture with the bundled sample text: the program must
# find its data under its own prefix, wherever that is. Without its sample text it must say which
# file is missing, not fall back to another folder.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DGUI=ON|OFF -P InstallTest.cmake
foreach(var BUILD_DIR PREFIX GUI)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

function(check_files)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "not installed: ${PREFIX}/${file}")
    endif()
  endforeach()
endfunction()

# Runs the installed program; sets RC, OUT and ERR in the caller.
function(run_quillomat prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    ${prefix}/bin/quillomat ${ARGN}
    WORKING_DIRECTORY ${prefix} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(RC ${rc} PARENT_SCOPE)
  set(OUT ${out} PARENT_SCOPE)
  set(ERR ${err} PARENT_SCOPE)
endfunction()

set(MOVED ${PREFIX}-moved)
file(REMOVE_RECURSE ${PREFIX} ${MOVED})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

include(GNUInstallDirs)
set(data ${CMAKE_INSTALL_DATADIR}/quillomat)
check_files(${CMAKE_INSTALL_BINDIR}/quillomat ${data}/astronaut.png ${data}/sample.txt
  ${data}/t_brick.jpg ${data}/t_grass.jpg ${data}/t_gravel.jpg ${data}/LICENSES.md)
set(app org.quillomat.QuillomatPro4)
set(desktop ${CMAKE_INSTALL_DATADIR}/applications/${app}.desktop
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/${app}.svg
  ${CMAKE_INSTALL_DATADIR}/metainfo/${app}.metainfo.xml)
if(GUI)
  check_files(${desktop})
else()
  foreach(file IN LISTS desktop)
    if(EXISTS ${PREFIX}/${file})
      message(FATAL_ERROR "installed without the desktop program: ${file}")
    endif()
  endforeach()
endif()

file(RENAME ${PREFIX} ${MOVED})
run_quillomat(${MOVED} mosaic ${MOVED}/${data}/astronaut.png -o ${MOVED}/mosaic.png
  --set SizeBar=2 --seed 1)
if(NOT RC EQUAL 0)
  message(FATAL_ERROR "the installed quillomat failed (${RC}): ${ERR}")
endif()
file(SIZE ${MOVED}/mosaic.png size)
if(size LESS 10000)
  message(FATAL_ERROR "the installed quillomat wrote ${size} bytes only")
endif()

file(REMOVE ${MOVED}/${data}/sample.txt)
run_quillomat(${MOVED} mosaic ${MOVED}/${data}/astronaut.png -o ${MOVED}/again.png)
if(NOT RC EQUAL 1 OR NOT ERR MATCHES "${MOVED}/${data}/sample.txt: the bundled sample text is missing")
  message(FATAL_ERROR "without its sample text (${RC}): ${ERR}")
endif()
file(REMOVE_RECURSE ${MOVED})
