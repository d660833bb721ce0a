// What obstacles and thorns share on a hit: the shedding of their budget, started on the hazard,
// and the feedback that tells the player what it cost (the food actually knocked off).
#pragma once

class BaseBehaviour;
class PlayerController;

void KnockFood(BaseBehaviour& hazard, PlayerController& ctr, int subNum);
