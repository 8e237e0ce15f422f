#pragma once
// The heading prompt's resource numbers, for form1.rc and for title_prompt.h alike.
#define VERDAXO_TITLE_PROMPT 100
#define VERDAXO_TITLE_PROMPT_TEXT 101
#define VERDAXO_TITLE_PROMPT_EDIT 102
