.PHONY: demo check
demo:
	bash scripts/demo.sh
check:
	bash scripts/check.sh
