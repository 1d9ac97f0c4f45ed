# Copybooks from form files with the travolen command, for GNU make:
#
#   TRAVOLEN_FORMS = forms            # where the form files are (default: .)
#   TRAVOLEN_COPYBOOKS = copybooks    # where the copybooks go (default: .)
#   TRAVOLEN_FLAGS = --form-names     # options of the command
#   include /usr/share/travolen/travolen.mk
#
#   order: order.cob copybooks/order-entry.cpy
#           cobc -x -I copybooks -o $@ order.cob
#
# makes copybooks/NAME.cpy from forms/NAME.json whenever the form or the
# command is newer. The command leaves a copybook whose bytes stay the same
# untouched, so a form touched without a change remakes no program that
# copies it (the copybook's rule runs again on the next make, and still
# changes nothing). The variables are read where this file is included.

# The command installed beside this file (PREFIX/share/travolen/travolen.mk),
# else the one on PATH.
TRAVOLEN_HERE := $(dir $(lastword $(MAKEFILE_LIST)))
TRAVOLEN ?= $(or $(wildcard $(TRAVOLEN_HERE)../../bin/travolen),travolen)
TRAVOLEN_FORMS ?= .
TRAVOLEN_COPYBOOKS ?= .
TRAVOLEN_FLAGS ?=

$(TRAVOLEN_COPYBOOKS)/%.cpy: $(TRAVOLEN_FORMS)/%.json $(wildcard $(TRAVOLEN))
	@mkdir -p $(@D)
	$(TRAVOLEN) $(TRAVOLEN_FLAGS) -o $@ $<
