// The Open a Macro Project command.
