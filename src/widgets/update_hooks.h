// Which views the update walk must visit. The base update only passes the
// call on to the children, so a tree in which no class overrides it needs no
// walk at all. The toolkit's own classes are known not to (checked where they
// are listed); any other class, a subclass of them included, may.
#pragma once

class View;

// False only when view's exact class is one of the toolkit's own.
bool mayOverrideUpdate(const View& view);
