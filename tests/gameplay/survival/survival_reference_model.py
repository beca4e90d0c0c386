#!/usr/bin/env python3
"""Independent reference model of the survival level generator's draw order.

The expected level list of SurvivalGenerator.MatchesTheReferenceModel
(survival_generator_test.cpp) was printed by this model: the sample survival
configuration (tools/data_folder/survival_sample.cpp) written out again by
hand below, the seeded subtractive generator in Python integers, and the
generation steps as the design describes them. It shares no code with src/.
Run it to print one line per level for seed 4242, levels 0 to 12, then the
generator's next Next(0, Int32.MaxValue) and how often each bonus was offered
(with the argument "scarce", each bonus at most its SCARCE_OCCURRENCES times):

  level boss biome biomeLevel step group alt leftover | waves (template:enemies) | offers
"""

INT_MAX = 2147483647
MSEED = 161803398


def wrap(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


class Random:
    def __init__(self, seed):
        s = INT_MAX if seed == -(1 << 31) else abs(seed)
        state = [0] * 56
        mj = wrap(MSEED - s)
        state[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = 21 * i % 55
            state[ii] = mk
            mk = wrap(mj - mk)
            if mk < 0:
                mk = wrap(mk + INT_MAX)
            mj = state[ii]
        for _ in range(4):
            for i in range(1, 56):
                state[i] = wrap(state[i] - state[1 + (i + 30) % 55])
                if state[i] < 0:
                    state[i] = wrap(state[i] + INT_MAX)
        self.s, self.inext, self.inextp = state, 0, 21
        self.draws = 0

    def sample(self):
        a = 1 if self.inext + 1 >= 56 else self.inext + 1
        b = 1 if self.inextp + 1 >= 56 else self.inextp + 1
        r = wrap(self.s[a] - self.s[b])
        if r == INT_MAX:
            r -= 1
        if r < 0:
            r = wrap(r + INT_MAX)
        self.s[a], self.inext, self.inextp = r, a, b
        self.draws += 1
        return r

    def next(self, lo, hi):
        assert lo <= hi
        return int(self.sample() * (1.0 / INT_MAX) * (hi - lo)) + lo


# The sample configuration, by hand.
BIOMES = [dict(steps=1, boss=True, destroyables=False), dict(steps=2, boss=True, destroyables=False),
          dict(steps=2, boss=False, destroyables=True)]
THUGS = [dict(rank=50, biome=-1), dict(rank=80, biome=1), dict(rank=100, biome=-1)]
CATEGORIES = {'thug': (0, True, THUGS), 'boss': (1, False, [dict(rank=300, biome=-1)])}
# (boss, minLevel, events): ('spawn', category, count, group), ('count',), ('life', category, group), ('focus',)
WAVES = [(False, 0, [('spawn', 'thug', 2, 1), ('count',), ('spawn', 'thug', 1, 1)]),
         (False, 0, [('spawn', 'thug', 1, 0), ('spawn', 'thug', 1, 1), ('life', 'thug', 0)]),
         (False, 1, [('spawn', 'thug', 3, 0)]),
         (False, 3, [('spawn', 'thug', 2, 2), ('count',), ('spawn', 'thug', 2, 3)]),
         (True, 0, [('focus',), ('spawn', 'boss', 1, 0), ('focus',), ('spawn', 'thug', 1, 0)]),
         (True, 0, [('spawn', 'boss', 1, 0), ('spawn', 'thug', 2, 0)])]
WEAPON_RELATED = [False, False, False, True, True, False, False, False]
GROUP_WEIGHTS = [10, 5]
TIMELINE = dict(weight=10, start=120, start_var=60, interval=240, interval_var=120)
BOSS_PERCENT, BY_LAYER, BEFORE_LAYERS = 40, 4, 1
SCARCE_OCCURRENCES = [8, 2, 2, 2, 2, 2, 2, 2]  # bonus 0, then the others


def weighted(rng, weights):
    total = sum(weights)
    if total <= 0:
        return -1
    r, run = rng.next(0, total), 0
    for i, w in enumerate(weights):
        run += w
        if r < run:
            return i


def shuffle(rng, items):
    out = []
    while items:
        out.append(items.pop(rng.next(0, len(items))))
    items.extend(out)


class Campaign:
    def __init__(self, seed, max_occurrences=(INT_MAX,) * len(WEAPON_RELATED)):
        self.rng = Random(seed)
        self.max_occurrences = max_occurrences
        self.levels, self.next_biomes, self.reserve, self.stars = [], [], 0, 0
        self.rotation, self.offered, self.backgrounds = {}, {}, [[] for _ in BIOMES]

    def level(self, n):
        rng, lv = self.rng, dict(id=n)
        lv['bonusRandom'] = rng.next(0, INT_MAX)
        boss = False
        if n:
            boss = rng.next(0, 100) < BOSS_PERCENT
            if n >= BEFORE_LAYERS and (n - BEFORE_LAYERS) % BY_LAYER == BY_LAYER - 1:
                boss = True
        prev = self.levels[-1]['biome'] if n else -1
        if not self.next_biomes:
            self.next_biomes = list(range(1, len(BIOMES)))
            shuffle(rng, self.next_biomes)
            nb = self.next_biomes
            if n > 0 and nb[0] == prev:
                e = nb.pop(0)
                nb.insert(rng.next(1, len(nb)) if 1 <= len(nb) else 0, e)
            while not BIOMES[nb[-1]]['boss']:
                e = nb.pop()
                f = 1 if n > 0 and e == prev else 0
                if f > len(nb) - 1:
                    nb.append(e)
                    break
                nb.insert(rng.next(f, len(nb) - 1), e)
        biome = 0 if n == 0 else self.next_biomes.pop(0)
        bg = self.backgrounds[biome]
        if not bg:
            bg.extend((0, j) for j in range(BIOMES[biome]['steps']))
            shuffle(rng, bg)
            earlier = [l for l in self.levels if l['biome'] == biome]
            if len(bg) > 1 and earlier and bg[0] == (earlier[-1]['biomeLevel'], earlier[-1]['step']):
                bg[0], bg[1] = bg[1], bg[0]
        biome_level, step = bg.pop(0)
        alt = boss  # no alternative-music table: a regular level draws nothing
        group = weighted(rng, GROUP_WEIGHTS)
        self.reserve += 200 if n == 0 else 400
        waves = []
        for i in range(99):
            boss_wave = boss and i == 0
            candidates = [w for w, (b, lo, _) in enumerate(WAVES) if b == boss_wave and lo <= n]
            template = candidates[rng.next(0, len(candidates))]
            dyn = weighted(rng, [TIMELINE['weight']])
            rng.next(0, TIMELINE['start_var'] + 1)
            for _ in range(31):
                rng.next(0, TIMELINE['interval_var'] + 1)
            chosen = {}
            for ev in WAVES[template][2]:
                if ev[0] == 'spawn' and (ev[1], ev[3]) not in chosen:
                    cat_id, rotate, enemies = CATEGORIES[ev[1]]
                    rot = self.rotation.setdefault(ev[1], [])
                    for _ in range(2):
                        ok = [k for k, e in enumerate(enemies) if e['biome'] in (-1, biome) and not (rotate and k in rot)]
                        if ok or not rot:
                            break
                        rot.clear()
                    k = ok[rng.next(0, len(ok))]
                    if rotate:
                        rot.append(k)
                    chosen[(ev[1], ev[3])] = (cat_id, k)
            spawned = []
            for ev in WAVES[template][2]:
                if ev[0] == 'spawn':
                    cat_id, k = chosen[(ev[1], ev[3])]
                    for _ in range(ev[2]):
                        rng.next(0, INT_MAX)
                        self.reserve -= CATEGORIES[ev[1]][2][k]['rank']
                        spawned.append('%d/%d' % (cat_id, k))
            waves.insert(0, '%d:%s' % (template, ','.join(spawned)))
            if self.reserve <= 0 or boss_wave:
                break
        leftover = self.reserve
        if BIOMES[biome]['destroyables']:
            free = []
            holders = [[] for _ in waves]
            for w in range(len(waves)):
                count = [1, 2][weighted(rng, [2, 1])]
                for _ in range(count):
                    rng.next(0, INT_MAX)  # position
                    weighted(rng, [1])  # the configuration's crate
                    holders[w].append(None)
                    free.append((w, len(holders[w]) - 1))
            def place(item, wave=None):
                if wave is None and free:
                    w, k = free.pop(rng.next(0, len(free)))
                    holders[w][k] = item
                    return
                if wave is not None:
                    if None in holders[wave]:
                        holders[wave][holders[wave].index(None)] = item
                        return
                    target = wave
                else:
                    target = min(range(len(holders)), key=lambda w: (len(holders[w]), w))
                rng.next(0, INT_MAX)  # position
                rng.next(0, 0) if False else None  # biome lists are empty: no draw
                holders[target].append(item)
            place(('chicken', weighted(rng, [1])))
            self.stars += 0.5
            while self.stars >= 1.0:
                self.stars -= 1.0
                place('star')
            weapons = [0, 1][weighted(rng, [1, 1])]
            for _ in range(weapons):
                rng.next(0, 1)  # the configuration's one weapon
                place('pipe', rng.next(0, len(waves) // 2))
        candidates = [b for b in range(len(WEAPON_RELATED)) if self.offered.get(b, 0) < self.max_occurrences[b]]
        offers, related = [0, 0, 0, 0], 0
        for k in range(4):
            if k == 3 and related == 3:
                candidates = [c for c in candidates if not WEAPON_RELATED[c]]
            # No candidate left: bonus 0 without a draw, taken and counted all the same.
            b = candidates.pop(rng.next(0, len(candidates))) if candidates else 0
            offers[k] = b
            related += WEAPON_RELATED[b]
            self.offered[b] = self.offered.get(b, 0) + 1
        lv.update(boss=boss, biome=biome, biomeLevel=biome_level, step=step, group=group, alt=alt, leftover=leftover,
                  waves=waves, offers=offers)
        self.levels.append(lv)
        return lv


def line(lv):
    return '%d %d %d %d %d %d %d %d | %s | %s' % (
        lv['id'], lv['boss'], lv['biome'], lv['biomeLevel'], lv['step'], lv['group'], lv['alt'], lv['leftover'],
        ' '.join(lv['waves']), ','.join(map(str, lv['offers'])))


if __name__ == '__main__':
    import sys
    # "scarce": each bonus may be offered its SCARCE_OCCURRENCES times only.
    campaign = Campaign(4242, *([SCARCE_OCCURRENCES] if sys.argv[1:] == ['scarce'] else []))
    for n in range(13):
        print(line(campaign.level(n)))
    # The generator's next draw: every draw of the thirteen levels was made.
    print('next', campaign.rng.next(0, INT_MAX))
    print('offered', ','.join('%d:%d' % kv for kv in sorted(campaign.offered.items())))
