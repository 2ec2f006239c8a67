#pragma once

// With every core busy, the X server now and then refuses a connection for a moment; the
// toolkit tries once and gives up, failing a case before it ran. Answers whether the display
// took a connection within a few seconds.
bool WaitForDisplay();
