' FOR loops without STEP, as the golden test compiles them
sub Triangle(n as Integer) as Integer
  dim i as Integer, j as Integer, total as Integer
  total = 0
  for i = 1 to n
    for j = 1 to i
      total = total + j
    next j
  next i
  return total
end sub

sub Narrow(top as Word) as Integer
  dim b as Byte, w as Word, u as ULong, count as Integer, big as Double
  count = 0
  for b = 250 to 255 - 1
    count = count + 1
  next b
  for w = top - 2 to top
    count = count + w
  next w
  for u = 5 to 1
    count = 0
  next u
  return count
end sub

sub Crowded(n as Integer) as Integer
  dim a as Integer, b as Integer, c as Integer, d as Integer, e as Integer
  dim f as Integer, g as Integer, h as Integer, k as Integer, m as Integer
  m = 0
  for k = n * 2 to Triangle(n) + 1
    for a = 1 to k / 2
      m = m + a
    next a
  next k
  return m
end sub

entrypoint
  dim k as Integer, i as Integer
  k = 0
  for i = 1 to 4
    k = k + Triangle(i) * 2 + Crowded(i) - Narrow(i)
  next i
  print k
end entrypoint
