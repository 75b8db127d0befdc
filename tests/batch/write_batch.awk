# Writes a batch input file of `plans` plans (awk -v plans=N -v seed=S -v
# ending=E -f write_batch.awk): the report's base name "plans", then four
# answers a plan. Most plans are ordinary (n up to 5000, small accept
# numbers, the usual yield fractions); among them, about one in `hard`
# (default 5000) is a large plan whose continued fraction reaches its
# iteration limit, and about one in 50 has answers that the range rules
# change or that do not convert (n below 1, ac beyond n - 1, a yield fraction
# outside 0.75..0.99, empty lines, words). The last plan's reply depends on
# `ending`: "n" declines more plans; "reply" leaves the reply out;
# "sample_size", "accept_number" and "yield_fraction" end the file at that
# question of one more plan.
#
# Park-Miller minimal standard generator: every product stays below 2^53, so
# any awk gives the same file.
BEGIN {
    if (seed == "") seed = 20240611
    if (hard == "") hard = 5000
    print "plans"
    for (i = 1; i <= plans; i++) {
        u = uniform()
        if (uniform() * hard < 1) {
            # from about n = 54,429 on, the fraction may reach its limit
            n = 100000 + int(uniform() * 200000); ac = int(n / 4) + int(uniform() * 1000)
            y = "0.95"
        } else {
            if (u < 0.5) n = 1 + int(uniform() * 200)
            else if (u < 0.8) n = 201 + int(uniform() * 800)
            else n = 1001 + int(uniform() * 4000)
            v = uniform()
            if (v < 0.6) ac = int(uniform() * (n < 6 ? n : 6))
            else if (v < 0.9) ac = int(uniform() * (int(n / 10) + 1))
            else ac = int(uniform() * n)
            if (ac > n - 1) ac = n - 1
            w = uniform()
            if (w < 0.35) y = "0.95"
            else if (w < 0.6) y = "0.99"
            else if (w < 0.75) y = "0.90"
            else if (w < 0.85) y = "0.80"
            else if (w < 0.95) y = "0.75"
            else y = "0.85"
        }
        if (uniform() < 0.02) {
            # answers for the range rules and the conversions
            k = int(uniform() * 8)
            if (k == 0) n = -5
            else if (k == 1) n = ""
            else if (k == 2) ac = n + 7
            else if (k == 3) ac = "none"
            else if (k == 4) y = "0.5"
            else if (k == 5) y = "1.5"
            else if (k == 6) y = ""
            else y = "nan"
        }
        print n; print ac; print y
        if (i < plans) print (uniform() < 0.01 ? "" : "y")
        else if (ending == "n") print "n"
    }
    if (ending == "sample_size") { print "y" }
    else if (ending == "accept_number") { print "y"; print 40 }
    else if (ending == "yield_fraction") { print "y"; print 40; print 3 }
}
function uniform() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
