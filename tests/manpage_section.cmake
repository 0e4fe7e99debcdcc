# SPDX-License-Identifier: MIT
# manpage_section(PAGE_TEXT PAGE_NAME SECTION OUT): the text of a manual
# page's section (".SH SECTION" up to the next ".SH"), as the roff source
# has it, into OUT; a fatal error naming PAGE_NAME if the page has none.
function(manpage_section page page_name name out)
  string(FIND "${page}" ".SH ${name}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${page_name} has no ${name} section")
  endif()
  string(SUBSTRING "${page}" ${start} -1 rest)
  string(LENGTH ".SH ${name}\n" skip)
  string(SUBSTRING "${rest}" ${skip} -1 rest)
  string(FIND "${rest}" "\n.SH " end)
  string(SUBSTRING "${rest}" 0 ${end} body)
  set(${out} "${body}" PARENT_SCOPE)
endfunction()
