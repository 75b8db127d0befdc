# Reference values of the beta distribution for the tests of the Bayesian
# numerics (tests/numerics/exact/bayes/), computed with R's pbeta and qbeta
# (TOMS 708, A. R. DiDonato and A. H. Morris, ACM TOMS 18 (1992) 360-373, with
# R's log-scale tails). Run from this folder:
#   Rscript beta_reference.R
# It writes beta_tails.tsv and beta_quantiles.tsv; the data are committed, so
# the tests do not need R.
options(digits = 17)

shapes <- c(1e-3, 0.5, 1, 1.24224703495, 5.60269366406, 30, 1000, 1e5, 1e7)
points <- c(1e-6, 1e-3, 0.05, 0.15, 0.5, 0.9)
tails <- expand.grid(x = points, b = shapes, a = shapes)[, c("a", "b", "x")]
tails$log_lower <- pbeta(tails$x, tails$a, tails$b, lower.tail = TRUE, log.p = TRUE)
tails$log_upper <- pbeta(tails$x, tails$a, tails$b, lower.tail = FALSE, log.p = TRUE)
write.table(format(tails, digits = 17), "beta_tails.tsv", sep = "\t", quote = FALSE, row.names = FALSE)

moderate <- c(0.5, 1, 1.24224703495, 2, 5.60269366406, 30, 1000, 1e5)
probabilities <- c(1e-6, 0.025, 0.05, 0.5, 0.95, 0.975)
quantiles <- expand.grid(p = probabilities, b = moderate, a = moderate)[, c("a", "b", "p")]
quantiles$x <- qbeta(quantiles$p, quantiles$a, quantiles$b)
write.table(format(quantiles, digits = 17), "beta_quantiles.tsv", sep = "\t", quote = FALSE, row.names = FALSE)
