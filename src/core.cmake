# The platform-free code of the library: the record list, the keyring reader with its
# status and date texts, the key and group lines with their columns, the settings files'
# lines and text forms, the file type analysis, the group file's records, copy passes and
# expansion.
# It makes no window calls (it reports through the messaging function of common/notify.h),
# so besides going into the DLL it builds natively for the sanitizer and fuzz build in
# fuzz/. This list is the one place that says which files those are: src/CMakeLists.txt
# and fuzz/CMakeLists.txt both make their library target from it with qel_core_library.
set(QEL_CORE_SOURCES
    common/alloc.cpp
    common/block_reader.cpp
    common/reclist.cpp
    common/rectree.cpp
    common/trace.cpp
    common/clock.cpp
    keyring/packet_stream.cpp
    keyring/key_arena.cpp
    keyring/packet_header.cpp
    keyring/key_record.cpp
    keyring/key_filters.cpp
    keyring/user_id_lines.cpp
    keyring/count.cpp
    keyring/key_status.cpp
    keyring/status.cpp
    keyring/key_texts.cpp
    keylines/key_lines.cpp
    keylines/line_columns.cpp
    settings/ini_lines.cpp
    settings/settings_text.cpp
    analyze/armour.cpp
    analyze/base64.cpp
    analyze/text_judge.cpp
    groupfile/name_table.cpp
    groupfile/group_file.cpp
    groupfile/group_passes.cpp
    groupfile/group_expand.cpp)
list(TRANSFORM QEL_CORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# qel_core_library(NAME TYPE): a library target of that type (STATIC or OBJECT) made of the
# platform-free sources, with the public header and src/ on its include path.
function(qel_core_library name type)
    add_library(${name} ${type} ${QEL_CORE_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../include
                                              ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
endfunction()
