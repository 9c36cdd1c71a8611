#pragma once

// Anything a projectile can wear down: enemies, bonus blocks, gate barriers.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual void TakeDamage(float damageAmount) = 0;
};
