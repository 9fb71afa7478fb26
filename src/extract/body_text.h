#pragma once

// The body of a post (its fourth field) as the voter wrote it: "<br>" is a line break ("\n"),
// every other tag is removed with its text kept, and the entities the board writes are decoded.
//   "&lt;&lt;春野&gt;&gt;<br><b>よろしく</b>"  ->  "<<春野>>\nよろしく"
//   "&#65;&#x42;&amp;&quot;"                   ->  "AB&\""
// An "&" that starts no known entity, and a "<" without a ">" after it, stay as they are.

#include <string>
#include <string_view>

namespace kelvora::extract {

std::u16string PrepareBody(std::u16string_view field);

}  // namespace kelvora::extract
