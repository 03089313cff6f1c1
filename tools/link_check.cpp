// Empty: the link check object consists of one library and its dependencies.
