// Gives the game's physics layers their names ("Wall", "Player", ...), so that scene data and
// the authoring tools can look layers up by name.
#pragma once

void nameLayers();
