# SPDX-License-Identifier: MIT
# readme_block(README HEADING FENCE OUT): the text of the first code block
# opened by FENCE ("```c", or "```" for a plain one) under the README's
# HEADING, into OUT; a fatal error if there is none. Any Markdown file
# of the project will do.
function(readme_block readme_file heading fence out)
  file(READ "${readme_file}" readme)
  string(FIND "${readme}" "${heading}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${readme_file} has no '${heading}'")
  endif()
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(FIND "${readme}" "${fence}\n" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "no '${fence}' block under '${heading}'")
  endif()
  string(LENGTH "${fence}\n" fence_length)
  math(EXPR open "${open} + ${fence_length}")
  string(SUBSTRING "${readme}" ${open} -1 readme)
  string(FIND "${readme}" "```\n" close)
  string(SUBSTRING "${readme}" 0 ${close} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()
